#pragma once

// TagLib decodes text that an ID3 tag declares Latin-1 through handlers of the whole process.
// Ours keep such text as its bytes, one character per byte, so that the reader can decide the
// encoding per tag from all of its texts together; ID3v1's renderer writes text beyond Latin-1
// as GB18030 (TagLib's own writes blank fields for Chinese text). Installed once, before any
// tag is read, from any thread.
namespace Latin1Handlers
{
void Install();
} // namespace Latin1Handlers
