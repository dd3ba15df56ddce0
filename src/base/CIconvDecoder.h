#pragma once

#include <QByteArrayView>
#include <QString>

#include <iconv.h>

// Bytes of one named encoding -> Unicode through glibc's iconv. Every byte sequence decodes:
// a byte that starts no valid character becomes U+FFFD, and the caller may learn whether any did.
class CIconvDecoder
{
public:
    explicit CIconvDecoder(const char* encoding);
    ~CIconvDecoder();
    CIconvDecoder(const CIconvDecoder&) = delete;
    CIconvDecoder& operator=(const CIconvDecoder&) = delete;

    QString Decode(QByteArrayView bytes, bool* allValid = nullptr);

private:
    iconv_t m_toUcs4;
};
