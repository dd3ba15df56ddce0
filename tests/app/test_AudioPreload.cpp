// In a process of its own: nothing else here may have opened the audio libraries first.
#include "PlayerFixture.h"

#include <QTest>

#include <dlfcn.h>

namespace
{
bool IsLoaded(const char* soname)
{
    void* handle = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
}

using AudioPreloadTest = PlayerFixture;

TEST_F(AudioPreloadTest, TheAudioLibrariesOpenOnceTheFirstFrameIsPainted)
{
    CSonviraDlg& dlg = Start();
    QCoreApplication::processEvents();
    EXPECT_FALSE(IsLoaded("libsndfile.so.1")) << "opened before the window was shown";

    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    for (const char* soname :
         {"libsndfile.so.1", "libpulse.so.0", "libmpg123.so.0", "libsamplerate.so.0"})
        EXPECT_TRUE(QTest::qWaitFor([&] { return IsLoaded(soname); }, 5000)) << soname;
}
} // namespace
