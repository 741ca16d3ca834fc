#pragma once
// File systems made for one test: a small tmpfs to fill up, and a file nobody can write,
// root included. Mounting needs root: the process first moves into a mount namespace of
// its own, so nothing it mounts is seen outside or outlives it. Where this cannot be done
// WhyNot() says why, for GTEST_SKIP.
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace testing_support {

// Empty once this process has private mounts, else why it cannot.
inline const std::string& PrivateMounts() {
    static const std::string why = []() -> std::string {
        if (unshare(CLONE_NEWNS) != 0)
            return std::string("cannot unshare the mount namespace: ") + std::strerror(errno);
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("cannot make mounts private: ") + std::strerror(errno);
        return {};
    }();
    return why;
}

class SmallDisk {
public:
    explicit SmallDisk(uint64_t bytes) {
        why = PrivateMounts();
        if (!why.empty()) return;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (mount("tmpfs", dir.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted = true;
    }
    ~SmallDisk() {
        if (mounted) umount2(dir.Path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const std::string& WhyNot() const { return why; }
    const std::string& Path() const { return dir.Path(); }
    std::string operator/(const std::string& name) const { return dir / name; }

    uint64_t FreeBytes() const {
        struct statvfs s {};
        return statvfs(dir.Path().c_str(), &s) == 0 ? uint64_t{s.f_bavail} * s.f_frsize : 0;
    }
    // Writes a filler file until no more than `keepFree` bytes are left.
    bool FillLeaving(uint64_t keepFree) {
        const int fd = open((dir / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0) return false;
        const std::vector<char> block(4096, 'f');
        while (FreeBytes() > keepFree)
            if (write(fd, block.data(), block.size()) <= 0) break;
        close(fd);
        return FreeBytes() <= keepFree;
    }

private:
    TempDir dir;
    bool mounted = false;
    std::string why;
};

// A file that cannot be opened for writing: a read-only bind mount over it, else the
// immutable attribute, else (not root) its mode. Undone at the end.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(std::string file) : path(std::move(file)) {
        chmod(path.c_str(), 0444);
        if (geteuid() == 0) {
            if (PrivateMounts().empty() && mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0) {
                bound = true;
                mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
            } else {
                SetImmutable(true);
            }
        }
        const int fd = open(path.c_str(), O_WRONLY);
        if (fd >= 0) {
            close(fd);
            why = "cannot make '" + path + "' unwritable here (no bind mount, no immutable attribute)";
        }
    }
    ~ReadOnlyFile() {
        if (bound) umount2(path.c_str(), MNT_DETACH);
        if (immutable) SetImmutable(false);
        chmod(path.c_str(), 0600);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    const std::string& WhyNot() const { return why; }

private:
    void SetImmutable(bool on) {
        const int fd = open(path.c_str(), O_RDONLY);
        if (fd < 0) return;
        int flags = 0;
        if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            if (ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) immutable = on;
        }
        close(fd);
    }

    std::string path;
    bool bound = false;
    bool immutable = false;
    std::string why;
};

}  // namespace testing_support
