#include "BenchSupport.h"

#include <stdlib.h>

namespace bench {

ScratchDataDir::ScratchDataDir() : previous_(std::filesystem::current_path())
{
    std::string pattern = (std::filesystem::temp_directory_path() / "helisim-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        path_ = pattern;
    if (!path_.empty())
        std::filesystem::current_path(path_);
}

ScratchDataDir::~ScratchDataDir()
{
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    if (!path_.empty())
        std::filesystem::remove_all(path_, ec);
}

} // namespace bench
