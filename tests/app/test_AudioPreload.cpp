// In a process of its own: nothing else here may have opened the audio libraries first.
#include "PlayerFixture.h"
#include "audio/AudioTestSupport.h"

#include <QTest>

using AudioTest::ProcessMaps;

namespace
{
using AudioPreloadTest = PlayerFixture;

TEST_F(AudioPreloadTest, TheAudioLibrariesOpenOnceTheFirstFrameIsPainted)
{
    CSonviraDlg& window = Start();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ProcessMaps().contains("/libsndfile.so.1"))
        << "opened before the window was shown";

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const char* soname :
         {"/libsndfile.so.1", "/libpulse.so.0", "/libmpg123.so.0", "/libsamplerate.so.0"})
        EXPECT_TRUE(QTest::qWaitFor([&] { return ProcessMaps().contains(soname); }, 5000))
            << soname;
}
} // namespace
