// Another program that edits the vocabulary file while Tarvenor runs, in every way a
// program may: appends (">>"), whole files renamed over it with and without the
// entries Tarvenor added, and the damaging ones: emptied, cut in the middle of a line,
// halved, rewritten slowly in place. It uses nothing of Tarvenor's code.
//
//   outside_editor FILE SECONDS SEED
//
// Every entry it adds is printed on standard output, one a line: none of them may be
// lost. Before a damaging edit it waits until Tarvenor has written a version that holds
// all of them (a version of the file it did not write itself), so that what the edit
// destroys is only what Tarvenor holds too; so it does before it adds to a file it left
// cut off. Standard error gets one line of counts:
// "append=N rename-with=N ... waits-given-up=N".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Stamp {
    ino_t inode = 0;
    off_t size = 0;
    timespec mtime{};
    bool operator==(const Stamp& o) const {
        return inode == o.inode && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

Stamp StampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {st.st_ino, st.st_size, st.st_mtim};
}

void WriteAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::exit(2);
        done += static_cast<std::size_t>(n);
    }
}

// A whole new file renamed over the old one, as most programs save.
void RenameOver(const std::string& path, const std::string& bytes) {
    const std::string other = path + ".outside-editor";
    const int fd = ::open(other.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) std::exit(2);
    WriteAll(fd, bytes);
    ::close(fd);
    if (::rename(other.c_str(), path.c_str()) != 0) std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: outside_editor FILE SECONDS SEED\n");
        return 2;
    }
    const std::string path = argv[1];
    const auto end =
        Clock::now() + std::chrono::milliseconds(static_cast<long>(std::atof(argv[2]) * 1000));
    std::mt19937 rng(static_cast<unsigned>(std::atoi(argv[3])));
    const std::string startup = Read(path);
    std::vector<std::string> mine; // every entry added, each a line with its CR LF
    std::map<std::string, int> counts;
    Stamp left; // the file as this program last left it
    const auto entry = [&mine] {
        mine.push_back("[aa-outside-" + std::to_string(mine.size()) + "]=theirs\r\n");
        return mine.back();
    };
    // Tarvenor has merged every entry added so far: a version of the file it wrote
    // (another than this program left) holds them all.
    const auto merged = [&] {
        if (StampOf(path) == left) return false;
        const std::string now = Read(path);
        for (const std::string& e : mine)
            if (now.find(e) == std::string::npos) return false;
        return true;
    };
    while (Clock::now() < end) {
        const unsigned op = rng() % 8;
        const std::string before = Read(path);
        // A damaging edit only once Tarvenor holds everything; and nothing is added to a
        // file cut in the middle of a line (the entry would join the cut line).
        if (op >= 4 || (!before.empty() && before.back() != '\n')) {
            const auto deadline = Clock::now() + std::chrono::seconds(10);
            while (!merged() && Clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (!merged()) {
                ++counts["waits-given-up"];
                continue;
            }
        }
        const std::string now = Read(path);
        switch (op) {
        case 0:
        case 1: { // >> default.tdv
            const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
            if (fd < 0) return 2;
            WriteAll(fd, entry());
            ::close(fd);
            ++counts["append"];
            break;
        }
        case 2:
            RenameOver(path, now + entry());
            ++counts["rename-with"];
            break;
        case 3: { // the file as it was found at the start, with this program's entries
            std::string bytes = startup;
            entry();
            for (const std::string& e : mine) bytes += e;
            RenameOver(path, bytes);
            ++counts["rename-without"];
            break;
        }
        case 4:
            if (::truncate(path.c_str(), 0) != 0) return 2;
            ++counts["emptied"];
            break;
        case 5: // three bytes into the line that starts past the middle
            if (const std::size_t cut = now.find("\r\n", now.size() / 2); cut != std::string::npos)
                if (::truncate(path.c_str(), static_cast<off_t>(cut + 5)) != 0) return 2;
            ++counts["cut-mid-line"];
            break;
        case 6:
            RenameOver(path, now.substr(0, now.find("\r\n", now.size() / 2) + 2));
            ++counts["halved"];
            break;
        case 7: { // rewritten in place, slowly (what it writes may end up in a file
                  // Tarvenor replaced meanwhile, so it adds no entry of its own)
            const std::string& bytes = now;
            const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
            if (fd < 0) return 2;
            for (std::size_t at = 0; at < bytes.size(); at += 512) {
                WriteAll(fd, bytes.substr(at, 512));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ::close(fd);
            ++counts["slow-rewrite"];
            break;
        }
        }
        left = StampOf(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 20));
    }
    for (const std::string& e : mine)
        std::printf("%.*s\n", static_cast<int>(e.size() - 2), e.data());
    std::string report;
    for (const auto& [name, n] : counts) report += name + "=" + std::to_string(n) + " ";
    std::fprintf(stderr, "%s\n", report.c_str());
    return 0;
}
