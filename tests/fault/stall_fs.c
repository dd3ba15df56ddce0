// A FUSE file system for tests that stands in for a mount whose reads block (a dead network
// share, a failing stick): it serves the files of one folder, read-only, whose reads and
// listing can be held on command, beside /control, which takes "freeze" and "thaw" and tells on
// reading how things stand: "frozen=F waiting=W open=O ends=E" (reads and listings held now,
// handles of served files and of the folder not yet released, reads that came back short: a
// reader reached the end of a file). Never cached by the kernel, so every read and listing reaches
// it.
//
//   stall_fs FOLDER MOUNTPOINT     runs in the foreground until unmounted or signalled
#define FUSE_USE_VERSION 31

#include <fuse.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static const char kControl[] = "/control";

static int g_backing = -1;
static pthread_mutex_t g_mutex = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t g_thawed = PTHREAD_COND_INITIALIZER;
static int g_frozen = 0;
static int g_waiting = 0;
static int g_open = 0;
static int g_ends = 0;

// Holds the caller while the mount is frozen, counted in waiting meanwhile.
static void HoldWhileFrozen(void)
{
    pthread_mutex_lock(&g_mutex);
    ++g_waiting;
    while (g_frozen)
        pthread_cond_wait(&g_thawed, &g_mutex);
    --g_waiting;
    pthread_mutex_unlock(&g_mutex);
}

static int StallGetattr(const char* path, struct stat* st, struct fuse_file_info* fi)
{
    (void)fi;
    memset(st, 0, sizeof *st);
    if (strcmp(path, "/") == 0) {
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
        return 0;
    }
    if (strcmp(path, kControl) == 0) {
        st->st_mode = S_IFREG | 0666;
        st->st_nlink = 1;
        st->st_size = 0;
        return 0;
    }
    struct stat backing;
    if (strchr(path + 1, '/') || fstatat(g_backing, path + 1, &backing, 0) != 0)
        return -ENOENT;
    if (!S_ISREG(backing.st_mode))
        return -ENOENT;
    st->st_mode = S_IFREG | 0444;
    st->st_nlink = 1;
    st->st_size = backing.st_size;
    return 0;
}

static int StallReaddir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset,
                        struct fuse_file_info* fi, enum fuse_readdir_flags flags)
{
    (void)offset;
    (void)fi;
    (void)flags;
    if (strcmp(path, "/") != 0)
        return -ENOENT;
    HoldWhileFrozen();
    fill(buffer, ".", NULL, 0, 0);
    fill(buffer, "..", NULL, 0, 0);
    fill(buffer, kControl + 1, NULL, 0, 0);
    // A description of its own: listings let go together must not share one offset.
    const int fd = openat(g_backing, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd < 0 ? NULL : fdopendir(fd);
    if (!dir) {
        const int error = errno;
        if (fd >= 0)
            close(fd);
        return -error;
    }
    for (struct dirent* entry; (entry = readdir(dir)) != NULL;) {
        if (entry->d_type == DT_REG)
            fill(buffer, entry->d_name, NULL, 0, 0);
    }
    closedir(dir);
    return 0;
}

static int StallOpendir(const char* path, struct fuse_file_info* fi)
{
    (void)fi;
    if (strcmp(path, "/") != 0)
        return -ENOENT;
    pthread_mutex_lock(&g_mutex);
    ++g_open;
    pthread_mutex_unlock(&g_mutex);
    return 0;
}

static int StallReleasedir(const char* path, struct fuse_file_info* fi)
{
    (void)path;
    (void)fi;
    pthread_mutex_lock(&g_mutex);
    --g_open;
    pthread_mutex_unlock(&g_mutex);
    return 0;
}

static int StallOpen(const char* path, struct fuse_file_info* fi)
{
    fi->direct_io = 1;
    if (strcmp(path, kControl) == 0) {
        fi->fh = (uint64_t)-1;
        return 0;
    }
    if ((fi->flags & O_ACCMODE) != O_RDONLY)
        return -EACCES;
    if (strchr(path + 1, '/'))
        return -ENOENT;
    const int fd = openat(g_backing, path + 1, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    pthread_mutex_lock(&g_mutex);
    ++g_open;
    pthread_mutex_unlock(&g_mutex);
    return 0;
}

static int StallRelease(const char* path, struct fuse_file_info* fi)
{
    (void)path;
    if (fi->fh == (uint64_t)-1)
        return 0;
    close((int)fi->fh);
    pthread_mutex_lock(&g_mutex);
    --g_open;
    pthread_mutex_unlock(&g_mutex);
    return 0;
}

static int StallRead(const char* path, char* buffer, size_t size, off_t offset,
                     struct fuse_file_info* fi)
{
    if (strcmp(path, kControl) == 0) {
        char state[96];
        pthread_mutex_lock(&g_mutex);
        const int length = snprintf(state, sizeof state, "frozen=%d waiting=%d open=%d ends=%d\n",
                                    g_frozen, g_waiting, g_open, g_ends);
        pthread_mutex_unlock(&g_mutex);
        if (offset >= length)
            return 0;
        const size_t take = (size_t)(length - offset) < size ? (size_t)(length - offset) : size;
        memcpy(buffer, state + offset, take);
        return (int)take;
    }
    HoldWhileFrozen();
    const ssize_t got = pread((int)fi->fh, buffer, size, offset);
    if (got >= 0 && (size_t)got < size) {
        pthread_mutex_lock(&g_mutex);
        ++g_ends;
        pthread_mutex_unlock(&g_mutex);
    }
    return got < 0 ? -errno : (int)got;
}

static int StallWrite(const char* path, const char* buffer, size_t size, off_t offset,
                      struct fuse_file_info* fi)
{
    (void)offset;
    (void)fi;
    if (strcmp(path, kControl) != 0)
        return -EACCES;
    pthread_mutex_lock(&g_mutex);
    if (size >= 6 && memcmp(buffer, "freeze", 6) == 0) {
        g_frozen = 1;
    } else if (size >= 4 && memcmp(buffer, "thaw", 4) == 0) {
        g_frozen = 0;
        pthread_cond_broadcast(&g_thawed);
    } else {
        pthread_mutex_unlock(&g_mutex);
        return -EINVAL;
    }
    pthread_mutex_unlock(&g_mutex);
    return (int)size;
}

static int StallTruncate(const char* path, off_t size, struct fuse_file_info* fi)
{
    (void)size;
    (void)fi;
    return strcmp(path, kControl) == 0 ? 0 : -EACCES;
}

// Unmounting lets every held read go, so no request outlives the file system.
static void StallDestroy(void* data)
{
    (void)data;
    pthread_mutex_lock(&g_mutex);
    g_frozen = 0;
    pthread_cond_broadcast(&g_thawed);
    pthread_mutex_unlock(&g_mutex);
}

static const struct fuse_operations kOperations = {
    .getattr = StallGetattr,
    .truncate = StallTruncate,
    .open = StallOpen,
    .read = StallRead,
    .write = StallWrite,
    .release = StallRelease,
    .opendir = StallOpendir,
    .readdir = StallReaddir,
    .releasedir = StallReleasedir,
    .destroy = StallDestroy,
};

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s FOLDER MOUNTPOINT\n", argv[0]);
        return 2;
    }
    g_backing = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (g_backing < 0) {
        perror(argv[1]);
        return 2;
    }
    // Foreground, several threads (so the control file answers while song reads are held).
    char* fuseArgs[] = {argv[0], argv[2], "-f", "-o", "fsname=sonvira-stall", NULL};
    return fuse_main(5, fuseArgs, &kOperations, NULL);
}
