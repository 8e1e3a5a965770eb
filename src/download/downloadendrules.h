#pragma once

#include <functional>

class DownloadList;
struct DownloadEnd;

// Rules of a source of downloads that apply where a download ends (the OPS
// service's quota and token answers), run by the scheduler after the
// engines' own end. Installed once at start; a rule leaves rows it does not
// own untouched.
using DownloadEndRule = std::function<void(DownloadList &list, const DownloadEnd &end)>;
void SetDownloadEndRule(DownloadEndRule rule);
void RunDownloadEndRule(DownloadList &list, const DownloadEnd &end);
