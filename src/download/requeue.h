#pragma once

class DownloadList;

// Queuing rows again for another download: the common step of the
// "重新下载" commands and the commands themselves, which auto re-download
// also runs. Each returns the number of rows it queued again.

// Deletes, permanently, the file that a download of the row wrote, when it is
// still there, and forgets it. A file at the row's target that the row did
// not write (the user's own, or one from before the list was kept) stays.
void DeleteRowFile(DownloadList &list, int row);

// RequeueRow: the row's file deleted (DeleteRowFile), State waiting, Type
// "xxx" when alwaysXxx or the row was a web page (htm, html), Size, Received
// and Percent emptied, and the Key rotated to the next alternative address
// unless another row already has that Key.
void RequeueRow(DownloadList &list, int row, bool alwaysXxx);

// "选中项": selected rows that are done or failed.
int RequeueSelected(DownloadList &list);
// "出错项": failed rows.
int RequeueFailed(DownloadList &list);
// "网页类型文件(HTM/HTML/xml)项": done or failed rows of type htm, html or
// xml, all marked "xxx".
int RequeueWebPages(DownloadList &list);
// "重新下载出错项和网页类型文件项": failed rows, and done rows of type htm or
// html.
int RequeueFailedAndWebPages(DownloadList &list);
// "文件大小小于指定数字的项" once the number is known: done or failed rows
// whose Size and Received (commas removed) are equal numbers below it.
int RequeueSmallerThan(DownloadList &list, double bytes);
// The same, asking for the number with "请输入数字："; nothing happens when
// the answer is not a number. -1 then.
int RequeueSmallerThanAsked(DownloadList &list);

// Auto re-download by the position of its choice: 0 failed rows, 1 web-page
// rows, 2 both (failed rows first); anything else queues nothing.
int AutoRedownload(DownloadList &list, int what);
