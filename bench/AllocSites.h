#pragma once
// Where a headless run's allocations come from: while capturing, each counted allocation keeps
// its call stack in a fixed table (nothing is allocated to keep it); Print groups equal stacks
// and names their frames with addr2line. For finding what still allocates, not for figures.
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class AllocSites {
public:
    static constexpr int kDepth = 14;
    static constexpr std::size_t kCapacity = 1 << 17;

    static AllocSites& Get() {
        static AllocSites sites;
        return sites;
    }

    void setCapturing(bool on) { capturing_ = on; }
    std::size_t captured() const { return used_; }
    // Drops what was captured after the first `keep` (a frame that is not to be listed).
    void Forget(std::size_t keep) { used_ = std::min(used_, keep); }

    // Called from the counting allocator; keeps the stack unless the table is full.
    void Record() {
        if (!capturing_ || inside_ || used_ >= kCapacity) return;
        inside_ = true;
        Stack& s = stacks_[used_];
        s.depth = backtrace(s.frames.data(), kDepth);
        ++used_;
        inside_ = false;
    }

    // The `top` most frequent stacks, most frequent first, each with its count.
    void Print(int top) {
        capturing_ = false;
        std::map<std::vector<void*>, int> counts;
        for (std::size_t i = 0; i < used_; ++i) {
            const Stack& s = stacks_[i];
            // The first frame is Record itself; the counting allocator's frames stay, so the
            // allocating call is always in view.
            std::vector<void*> key(s.frames.begin() + std::min(1, s.depth), s.frames.begin() + s.depth);
            ++counts[key];
        }
        std::vector<std::pair<int, std::vector<void*>>> sorted;
        for (auto& [k, n] : counts) sorted.emplace_back(n, k);
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::printf("allocation sites (%zu allocations captured%s):\n", used_, used_ >= kCapacity ? ", table full" : "");
        for (int i = 0; i < top && i < static_cast<int>(sorted.size()); ++i) {
            std::printf("  %d x\n", sorted[i].first);
            for (void* frame : sorted[i].second) std::printf("      %s\n", Name(frame).c_str());
        }
    }

private:
    struct Stack {
        std::array<void*, kDepth> frames{};
        int depth = 0;
    };

    static std::string Name(void* frame) {
        Dl_info info{};
        if (!dladdr(frame, &info) || !info.dli_fname) return "?";
        // A return address points after the call: step back one byte to name the call's line.
        const auto offset = reinterpret_cast<std::uintptr_t>(frame) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
        char command[512];
        std::snprintf(command, sizeof command, "addr2line -f -C -p -e '%s' 0x%jx 2>/dev/null", info.dli_fname,
                      static_cast<std::uintmax_t>(offset));
        std::string out;
        if (FILE* p = popen(command, "r")) {
            char line[1024];
            while (std::fgets(line, sizeof line, p)) out += line;
            pclose(p);
        }
        while (!out.empty() && out.back() == '\n') out.pop_back();
        if (out.size() > 160) out = out.substr(0, 160) + "...";
        return out.empty() ? "?" : out;
    }

    bool capturing_ = false;
    bool inside_ = false;
    std::size_t used_ = 0;
    std::array<Stack, kCapacity> stacks_{};
};

}  // namespace bench
