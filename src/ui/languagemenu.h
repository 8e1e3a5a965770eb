#pragma once

class QMenu;

// "界面语言 / Language" at the end of a window's menu: 中文, English and
// "跟随系统 / System", the stored choice ticked. A change is stored and said
// (in the language chosen) to apply from the next start. The captions are
// fixed in both languages, so whoever reads either finds them.
void AddLanguageMenu(QMenu *menu);
