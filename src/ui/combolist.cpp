/*
 * Loading replaces a combo's items only when the file yields a list and leaves them as they are
 * otherwise. Saving writes the items in their shown order.
 */
#include "ui/combolist.h"

#include <QComboBox>

void LoadComboFromFile(QComboBox *combo, const QString &path)
{
    const auto items = ReadComboList(path);
    if (!items)
        return;
    combo->clear();
    combo->addItems(*items);
}

void SaveComboToFile(const QComboBox *combo, const QString &path)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    WriteComboList(items, path);
}
