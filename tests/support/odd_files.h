#pragma once
// The odd things a user's folder may hold in place of a file, put there by a test.
#include "common/files.h"

#include <QMetaType>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

enum class OddFile { Missing, Fifo, Folder, Huge, ReadOnly, Writable };
Q_DECLARE_METATYPE(OddFile)

// The inode at path, 0 when nothing is there: a test tells from it whether something
// replaced what it put there.
inline ino_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Puts the odd thing at path; a read-only or writable file holds `content`, a huge one
// is one byte over what the program reads, sparse, so it takes no disk space.
inline ino_t PutOddFile(const std::string& path, OddFile kind, std::string_view content = "old") {
    switch (kind) {
    case OddFile::Missing:
        break;
    case OddFile::Fifo:
        ::mkfifo(path.c_str(), 0644);
        break;
    case OddFile::Folder:
        ::mkdir(path.c_str(), 0755);
        break;
    case OddFile::Huge: {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        if (::ftruncate(fd, static_cast<off_t>(kMaxReadSize + 1)) != 0) qFatal("ftruncate");
        ::close(fd);
        break;
    }
    case OddFile::ReadOnly:
        WriteFileAtomic(path, content);
        ::chmod(path.c_str(), 0444);
        break;
    case OddFile::Writable:
        WriteFileAtomic(path, content);
        break;
    }
    return InodeOf(path);
}
