/*
 * Chooses between the two folders with a stat call; only the player's copy is tested, so the
 * shared path may name no file.
 */
#include "board/data_file.h"
#include "base/paths.h"

#include <sys/stat.h>

#include "board/board_types.h"

std::string FindDataFile(const std::string& playerFolder, const std::string& sharedFolder, const std::string& name) {
    if (!playerFolder.empty() && !name.empty()) {
        const std::string own = JoinPath(playerFolder, name);
        struct stat st;
        if (::stat(own.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return own;
    }
    return JoinPath(sharedFolder, name);
}
