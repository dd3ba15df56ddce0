// The sentence the user is shown for each reason a song does not open, naming the file as the
// caller chose to show it.
#include "support/AudioErrorPrint.h"

#include "audio/CAudioError.h"

#include <QMetaEnum>
#include <QSet>

#include <gtest/gtest.h>

namespace
{
using Cause = CAudioError::Cause;

// One row: the cause and the detail handed to Message, and the exact sentence expected back for
// kName.
struct WordingCase
{
    Cause cause;
    const char* detail;
    const char* sentence;
};

// A name with a percent sign and a placeholder-like part: it must come through as it is.
const QString kName = QStringLiteral("/音乐/周杰伦/%1 晴天 100%.mp3");

// A detail given here need not appear in the sentence: those for Missing, AccessDenied,
// DecoderFailed and ReadTimedOut are left out, while Unreadable, UnsupportedCoding and
// NoDecoderPlugin show theirs. UnknownFormat and DecoderFailed share one wording, and None yields
// an empty text.
const WordingCase kWordings[] = {
    {Cause::None, "", ""},
    {Cause::NoPath, "", "没有指定要打开的文件。"},
    {Cause::Missing, "No such file or directory", "文件“/音乐/周杰伦/%1 晴天 100%.mp3”不存在。"},
    {Cause::Folder, "", "“/音乐/周杰伦/%1 晴天 100%.mp3”是一个文件夹，不是音频文件。"},
    {Cause::NotRegularFile, "", "“/音乐/周杰伦/%1 晴天 100%.mp3”不是普通文件，无法播放。"},
    {Cause::AccessDenied, "Permission denied", "没有权限读取文件“/音乐/周杰伦/%1 晴天 100%.mp3”。"},
    {Cause::Unreadable, "Input/output error",
     "无法读取文件“/音乐/周杰伦/%1 晴天 100%.mp3”：Input/output error。"},
    {Cause::Empty, "", "文件“/音乐/周杰伦/%1 晴天 100%.mp3”是空文件。"},
    {Cause::UnknownFormat, "",
     "无法识别文件“/音乐/周杰伦/%1 晴天 100%.mp3”的格式，或者文件已损坏。"},
    {Cause::DecoderFailed, "0 Hz, 2 channels",
     "无法识别文件“/音乐/周杰伦/%1 晴天 100%.mp3”的格式，或者文件已损坏。"},
    {Cause::UnsupportedCoding, "TAK",
     "无法播放“/音乐/周杰伦/%1 晴天 100%.mp3”：它是 TAK 文件，但所用的编码方式不受解码器支持。"},
    {Cause::NoDecoderPlugin, "libsonvira_ffmpeg.so",
     "无法播放“/音乐/周杰伦/%1 晴天 100%.mp3”：找不到这种格式所需的解码插件 "
     "libsonvira_ffmpeg.so。"},
    {Cause::ReadTimedOut, "no answer within 3000 ms",
     "读取文件“/音乐/周杰伦/%1 晴天 100%.mp3”超时：它所在的磁盘或网络位置没有响应。"},
    {Cause::NoSoundOutput, "", "没有可用的声音输出，无法播放“/音乐/周杰伦/%1 晴天 100%.mp3”。"},
};

class AudioErrorWording : public ::testing::TestWithParam<WordingCase>
{
};

TEST_P(AudioErrorWording, SaysTheCauseNamingTheFile)
{
    const WordingCase& c = GetParam();
    EXPECT_EQ(CAudioError::Message(c.cause, kName, QString::fromUtf8(c.detail)),
              QString::fromUtf8(c.sentence));
}

INSTANTIATE_TEST_SUITE_P(Table, AudioErrorWording, ::testing::ValuesIn(kWordings),
                         [](const ::testing::TestParamInfo<WordingCase>& testInfo) {
                             // The test is named after the enumerator, such as "Missing", so a
                             // second row for the same cause would give a duplicate name, which
                             // GoogleTest rejects.
                             return std::string(QMetaEnum::fromType<Cause>().valueToKey(
                                 static_cast<int>(testInfo.param.cause)));
                         });

// Walks the enumerators Qt's meta-object knows and looks each up among the table's causes. A cause
// added without a row fails here under its own name, where the parameterized test, which sees only
// existing rows, would still pass.
TEST(AudioErrorWordingTable, CoversEveryCause)
{
    QSet<int> worded;
    for (const WordingCase& c : kWordings)
        worded.insert(static_cast<int>(c.cause));
    const QMetaEnum causes = QMetaEnum::fromType<Cause>();
    for (int i = 0; i < causes.keyCount(); ++i)
        EXPECT_TRUE(worded.contains(causes.value(i))) << causes.key(i);
}
} // namespace
