/*
 * Checks how the audio libraries are loaded at run time and how lookups in them fail. After a
 * preload, one function per library is resolved and traced back to the file it came from. A
 * library or function that cannot be found gives a null address when asked through CLazyLibrary,
 * while the same lookup through Require ends the process, so that part runs as death tests.
 */
#include "audio/AudioLibraries.h"
#include "audio/CLazyLibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace
{
TEST(AudioLibrariesTest, AllOpenAndGiveTheFunctionsTheEngineCalls)
{
    QString error;
    ASSERT_TRUE(AudioLibraries::Preload(&error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    struct Case
    {
        CLazyLibrary& library;
        const char* function;
        const char* file;
    };
    // The leading slash ties the match to the start of a file name, and searching for a part lets
    // a longer version pass: /usr/lib/libpulse.so.0.24 still contains /libpulse.so.0.
    const Case cases[] = {
        {AudioLibraries::Sndfile(), "sf_open_virtual", "/libsndfile.so.1"},
        {AudioLibraries::Pulse(), "pa_threaded_mainloop_new", "/libpulse.so.0"},
        {AudioLibraries::Mpg123(), "mpg123_read", "/libmpg123.so.0"},
        {AudioLibraries::Samplerate(), "src_process", "/libsamplerate.so.0"},
    };
    for (const Case& c : cases) {
        void* address = c.library.Symbol(c.function);
        ASSERT_NE(address, nullptr) << c.function;
        // Found in that library's file, not in this program or another library.
        Dl_info info{};
        // dladdr returns 0 on failure, and the assertion stops the test before dli_fname, null in
        // that case, is made into a string.
        ASSERT_NE(dladdr(address, &info), 0) << c.function;
        EXPECT_NE(std::string(info.dli_fname).find(c.file), std::string::npos)
            << c.function << " in " << info.dli_fname;
    }
}

TEST(AudioLibrariesTest, AMissingLibraryOrFunctionGivesNoAddress)
{
    CLazyLibrary missing("libsonvira-no-such-library.so.7");
    EXPECT_FALSE(missing.Load());
    EXPECT_TRUE(missing.Error().contains(QStringLiteral("libsonvira-no-such-library.so.7")))
        << missing.Error().toStdString();
    EXPECT_EQ(missing.Symbol("sf_close"), nullptr);

    CLazyLibrary present("libsamplerate.so.0");
    ASSERT_TRUE(present.Load());
    EXPECT_TRUE(present.Error().isEmpty());
    EXPECT_EQ(present.Symbol("sonvira_no_such_function"), nullptr);
    EXPECT_NE(present.Symbol("src_new"), nullptr);
}

TEST(AudioLibrariesDeathTest, AFunctionThatCannotBeFoundEndsTheProgramWithItsName)
{
    // The child runs this test alone from a fresh start, as forking a process with threads
    // (and under the thread sanitizer) is not safe.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CLazyLibrary missing("libsonvira-no-such-library.so.7");
    EXPECT_DEATH(AudioLibraries::Require(missing, "sf_close"), "libsonvira-no-such-library");
    CLazyLibrary present("libsamplerate.so.0");
    EXPECT_DEATH(AudioLibraries::Require(present, "sonvira_no_such_function"),
                 "sonvira_no_such_function");
}
} // namespace
