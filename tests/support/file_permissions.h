#pragma once

// Tests of files the player cannot read run as root in CI, where every file
// is readable. While a ReadPermissionsApply lives, root's override of file
// permissions is lowered from the effective capabilities (the permitted
// set keeps it, so it comes back afterwards).

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class ReadPermissionsApply {
public:
    ReadPermissionsApply() {
        if (!Get(data_)) return;
        __user_cap_data_struct lowered[2] = {data_[0], data_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        changed_ = Set(lowered);
    }
    ~ReadPermissionsApply() {
        if (changed_) Set(data_);
    }
    ReadPermissionsApply(const ReadPermissionsApply&) = delete;
    ReadPermissionsApply& operator=(const ReadPermissionsApply&) = delete;

private:
    static bool Get(__user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capget, &header, data) == 0;
    }
    static bool Set(__user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capset, &header, data) == 0;
    }
    __user_cap_data_struct data_[2] = {};
    bool changed_ = false;
};
