#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>

// A test with a fresh temporary folder and small helpers to write and read files in it.
class TempDirTest : public ::testing::Test
{
protected:
    // Qt cannot name entries whose names are not UTF-8 (GBK songs, stray bytes), so the folder
    // is removed by its bytes; the temporary folder's own removal then finds nothing left.
    ~TempDirTest() override
    {
        std::error_code error;
        std::filesystem::remove_all(QFile::encodeName(m_dir.path()).toStdString(), error);
    }

    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(m_dir.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QString Dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
