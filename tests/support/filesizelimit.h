#pragma once
// Lowers the process's file size limit (RLIMIT_FSIZE, no root needed) while
// it lives, so that a write past `bytes` fails part-way as on a full disk.
// SIGXFSZ, which would end the process, is ignored meanwhile: the write then
// fails with EFBIG instead.
#include <csignal>
#include <sys/resource.h>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &savedAction);
        ::getrlimit(RLIMIT_FSIZE, &savedLimit);
        rlimit lower = savedLimit;
        lower.rlim_cur = bytes;
        active = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &savedLimit);
        ::sigaction(SIGXFSZ, &savedAction, nullptr);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool active = false;   // the limit is in force

private:
    struct sigaction savedAction = {};
    rlimit savedLimit = {};
};
