// The font configuration, loaded on a worker while the window thread builds the window.
#include "platform/CFontConfigLoader.h"

#include <QFontDatabase>
#include <QStringList>
#include <gtest/gtest.h>

TEST(FontConfigLoader, OneDroppedUnwaitedEndsCleanlyAndAWaitedOneLeavesQtItsFonts)
{
    {
        // As when a second copy of the player hands its files over and ends at once.
        CFontConfigLoader unwaited;
    }
    CFontConfigLoader loader;
    loader.Wait();
    loader.Wait();
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}
