#pragma once

class DownloadList;

// The window that owns the download list. Analysis queues its page
// downloads into the list of whatever window stands for the download form.
class DownloadListOwner
{
public:
    virtual ~DownloadListOwner() = default;
    virtual DownloadList &downloadList() = 0;
};
