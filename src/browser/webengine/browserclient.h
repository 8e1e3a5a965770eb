#pragma once

class DownloadClient;

// The program's download client on its browser profile: created with the
// cookie bridge on first use and kept until the process ends, as the
// profile is.
DownloadClient *BrowserDownloadClient();
