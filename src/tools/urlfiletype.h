#pragma once

#include <QString>

// The file type of a web address or a file path: the extension of its last
// segment without the dot, at most six characters, or empty.
// "http://h/doc/a.pdf?x=1" -> "pdf"; "http://h/view.php?id=7" -> "php";
// "http://h/page" -> ""; "/cache/file[1].htm" -> "htm"; "x.abcdefg" -> "".
QString UrlFileType(const QString &text);
