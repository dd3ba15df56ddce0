#pragma once

#include <QObject>
#include <QString>

// Why a song could not be opened: the cause, the path as the program holds it, and what the
// system or a library said. The words for the user come from Message, which is told how to
// name the file (the window shows it as the list does).
struct CAudioError
{
    Q_GADGET

public:
    enum class Cause {
        None,
        // No path at all.
        NoPath,
        Missing,
        Folder,
        // A pipe, device or socket: its open or read could block for ever.
        NotRegularFile,
        AccessDenied,
        // Any other failing read; detail holds the system's words.
        Unreadable,
        Empty,
        // No decoder recognised the data.
        UnknownFormat,
        // The format is known, but not the coding inside this file (some TAK files); detail
        // names the format.
        UnsupportedCoding,
        // A decoder took the file but gave samples that cannot be played.
        DecoderFailed,
        // The file needs the FFmpeg plug-in, which is missing; detail names its file.
        NoDecoderPlugin,
        // The file's probe did not come back within the engine's bound.
        ReadTimedOut,
        NoSoundOutput,
    };
    Q_ENUM(Cause)

    Cause cause = Cause::None;
    QString path;
    QString detail;

    bool IsError() const { return cause != Cause::None; }
    bool operator==(const CAudioError&) const = default;

    // The sentence for the user, naming the file `name`; detail fills in what the cause needs.
    static QString Message(Cause cause, const QString& name, const QString& detail = QString());
};

Q_DECLARE_METATYPE(CAudioError)
