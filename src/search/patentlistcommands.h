#pragma once

#include <QString>

class PatentList;

// The four rules of "清除(&C)" that remove some rows.
enum class ClearRule { Selected, Successful, TitleContains, TitleLacks };

// Translated where asked.
inline const QString AskCharactersText = QStringLiteral(QT_TRANSLATE_NOOP("PatentListCommands", "请输入字符："));
inline const QString AskClearAllText = QStringLiteral(
    QT_TRANSLATE_NOOP("PatentListCommands", "您确定要清空辛辛苦苦搜索的列表数据吗？"));

// Removes the rows the rule matches; the title rules look for text anywhere
// in the title, letter case ignored. An empty text for a title rule removes
// nothing. Returns how many rows went.
int ClearPatentRows(PatentList &list, ClearRule rule, const QString &text = {});
// The menu command: the title rules first ask "请输入字符：" (an empty or
// cancelled answer changes nothing).
int ClearPatentRowsAsking(PatentList &list, ClearRule rule);
// "清空全部": asks first; true when the rows were removed.
bool ClearAllPatentRowsAsking(PatentList &list);

// One line per row, NumberAndDate "-" Title, each ended by CR LF.
QString PatentListExportText(const PatentList &list);
// "保存文件完毕：1,234.5KB" for 1,264,128 bytes.
QString SavedFileText(qint64 bytes);
// "导出数据...": asks for a .txt file, writes the list in the legacy code
// page and reports the size. Nothing happens for an empty list or a
// cancelled dialog; a file that cannot be written is not reported.
void ExportPatentList(const PatentList &list);
