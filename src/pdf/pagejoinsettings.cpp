#include "pdf/pagejoinsettings.h"

#include "app/settingskeys.h"

namespace {
QString Flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
}

PageJoinOptions ReadPageJoinOptions()
{
    return {ReadIntSetting(Keys::PageJoinOverwrite) != 0, ReadIntSetting(Keys::PageJoinTrashPages) != 0};
}

void WritePageJoinOptions(const PageJoinOptions &options)
{
    WriteSetting(Keys::PageJoinOverwrite, Flag(options.overwrite));
    WriteSetting(Keys::PageJoinTrashPages, Flag(options.trashPages));
}

bool ReadAutoPageJoin()
{
    return ReadIntSetting(Keys::AutoPageJoin) != 0;
}

void WriteAutoPageJoin(bool on)
{
    WriteSetting(Keys::AutoPageJoin, Flag(on));
}
