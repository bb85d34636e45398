/*
 * Exercises the static file functions of Files on a real file system. Every test works in its own
 * TempFolder and judges the outcome by return values, error texts and what the folder lists
 * afterwards. The listing is what reveals leftovers, because an atomic write uses a hidden
 * temporary file named after its target, the writer's process id and a number. Two tests cut a
 * write short, one with a file-size limit inside this process and one by killing a helper program,
 * and both then require the target to hold one complete content.
 */
#include "engine/platform/Files.h"

#include "tests/engine/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::Bytes;
using engine::Files;
using platform_test::TempFolder;

namespace {

// A failed listing is recorded as a test failure but does not stop the test. The empty list
// returned then keeps callers from dereferencing a result that holds no value.
std::vector<std::string> names(const std::filesystem::path& folder) {
    auto listed = Files::listFolder(folder);
    EXPECT_TRUE(listed.ok()) << listed.error;
    return listed.ok() ? *listed : std::vector<std::string>{};
}

/// A process id that belonged to a process which has already ended.
pid_t deadPid() {
    pid_t pid = ::fork();
    // The child leaves through _exit, so it runs none of the exit handlers inherited from the test
    // program and flushes none of its buffered output a second time.
    if (pid == 0) ::_exit(0);
    // The parent has to reap the child: until then it stays a zombie, and its id still counts as
    // an existing process.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

} // namespace

TEST(PlatformFiles, WholeFileReadsGiveBackExactlyWhatWasWritten) {
    TempFolder dir;
    // Zero bytes would cut the data short if it were handled as a C string, and 0x0a and 0x0d
    // would change under any line-ending translation.
    const Bytes binary = {0x00, 0xff, 0x0a, 0x0d, 0x00, 0x7f};
    ASSERT_TRUE(Files::write(dir / "blob.bin", binary));
    ASSERT_TRUE(Files::writeAtomic(dir / "text.txt", std::string_view("line one\r\nline two\n")));
    ASSERT_TRUE(Files::write(dir / "empty", std::string_view()));

    auto blob = Files::readBytes(dir / "blob.bin");
    ASSERT_TRUE(blob.ok()) << blob.error;
    EXPECT_EQ(*blob, binary);
    auto text = Files::readText(dir / "text.txt");
    ASSERT_TRUE(text.ok()) << text.error;
    EXPECT_EQ(*text, "line one\r\nline two\n");
    // An empty file is a successful read of nothing, so ok() has to tell it apart from a failure.
    auto empty = Files::readText(dir / "empty");
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(*empty, "");
}

TEST(PlatformFiles, ReadingSomethingThatIsNotAReadableFileAnswersTheReason) {
    TempFolder dir;
    auto missing = Files::readBytes(dir / "nope.json");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error.find("nope.json"), std::string::npos) << missing.error;
    // This is the beginning of the system's own text for ENOENT, so the error must carry the cause
    // as well as the path.
    EXPECT_NE(missing.error.find("No such file"), std::string::npos) << missing.error;

    // On Linux a folder can be opened for reading and only the read itself fails, so this reaches
    // a later failure than a missing file does. The wording is left open; it just must not be
    // empty.
    auto folder = Files::readText(dir.path());
    EXPECT_FALSE(folder.ok());
    EXPECT_FALSE(folder.error.empty());
}

TEST(PlatformFiles, AtomicWriteReplacesTheFileAndLeavesNothingElseBehind) {
    TempFolder dir;
    // The old text is longer than "new", so overwriting in place without truncating would leave a
    // visible tail.
    ASSERT_TRUE(Files::write(dir / "save.json", std::string_view("old contents, longer than the new ones")));
    ::chmod((dir / "save.json").c_str(), 0600);

    ASSERT_TRUE(Files::writeAtomic(dir / "save.json", std::string_view("new")));

    EXPECT_EQ(*Files::readText(dir / "save.json"), "new");
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"save.json"});
    struct stat st {};
    ASSERT_EQ(::stat((dir / "save.json").c_str(), &st), 0);
    // The mask drops the file-type bits of st_mode. A newly created temporary file would not have
    // mode 0600 under a common umask of 022, so the mode has to be carried over from the old file.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the replaced file keeps its permissions";
}

TEST(PlatformFiles, FailedAtomicWriteKeepsTheOldFileAndRemovesItsTemporaryFile) {
    TempFolder dir;
    ASSERT_TRUE(Files::write(dir / "save.json", std::string_view("old")));

    // A file-size limit makes the write fail half-way, as a full disk would.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ ends a process by default. While it is ignored, a write beyond the limit fails with
    // EFBIG instead, which the writer can report like any other error.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Lowering only the soft limit allows it to be raised again without privileges. Of the 4096
    // bytes written below, at most the first 1024 fit into the file.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    auto status = Files::writeAtomic(dir / "save.json", std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    // The limit and the signal handler apply to the whole process, so both are back in place
    // before anything is checked.
    EXPECT_FALSE(status.ok);
    EXPECT_NE(status.error.find("save.json"), std::string::npos) << status.error;
    EXPECT_EQ(*Files::readText(dir / "save.json"), "old");
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"save.json"});
}

TEST(PlatformFiles, AtomicWriteThatCannotReplaceItsTargetFailsCleanly) {
    TempFolder dir;
    // The target is a folder with something in it, which a rename cannot replace with a file. The
    // data has been prepared by then, so the listing below shows whether the temporary file was
    // removed again.
    ASSERT_TRUE(Files::createFolder(dir / "save.json" / "inner"));
    auto overFolder = Files::writeAtomic(dir / "save.json", std::string_view("data"));
    EXPECT_FALSE(overFolder.ok);
    EXPECT_TRUE(Files::folderExists(dir / "save.json" / "inner"));
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"save.json"});

    // An atomic write does not create the missing parent folder; it fails and leaves the path
    // absent.
    auto noFolder = Files::writeAtomic(dir / "missing" / "save.json", std::string_view("data"));
    EXPECT_FALSE(noFolder.ok);
    EXPECT_FALSE(Files::folderExists(dir / "missing"));
}

TEST(PlatformFiles, AtomicWriteCleansUpTemporaryFilesOfEndedWritersOnly) {
    TempFolder dir;
    const std::string dead = ".save.json.tmp-" + std::to_string(deadPid()) + "-1";
    // The parent process stands for another writer that is still running. Our own id would not do,
    // since leftovers carrying it are removed too, as a later test requires.
    const std::string alive = ".save.json.tmp-" + std::to_string(::getppid()) + "-1";
    const std::string otherFile = ".other.json.tmp-" + std::to_string(deadPid()) + "-1";
    for (const auto& n : {dead, alive, otherFile})
        ASSERT_TRUE(Files::write(dir / n, std::string_view("partial")));

    ASSERT_TRUE(Files::writeAtomic(dir / "save.json", std::string_view("whole")));

    EXPECT_FALSE(Files::fileExists(dir / dead));
    EXPECT_TRUE(Files::fileExists(dir / alive)) << "a writer that still runs keeps its temporary file";
    EXPECT_TRUE(Files::fileExists(dir / otherFile)) << "only temporary files of the written file are touched";
}

TEST(PlatformFiles, FoldersAreCreatedListedInOrderAndDeletedWithTheirContents) {
    TempFolder dir;
    const auto root = dir / "saves";
    ASSERT_TRUE(Files::createFolder(root / "slot2" / "deep"));
    EXPECT_TRUE(Files::createFolder(root)) << "an existing folder is fine";
    ASSERT_TRUE(Files::write(root / "b.json", std::string_view("b")));
    ASSERT_TRUE(Files::write(root / "a.json", std::string_view("a")));
    ASSERT_TRUE(Files::write(root / "slot2" / "deep" / "x", std::string_view("x")));

    // b.json was written before a.json, so creation order would not pass. Files and folders are
    // sorted together by name.
    EXPECT_EQ(names(root), (std::vector<std::string>{"a.json", "b.json", "slot2"}));
    EXPECT_TRUE(Files::folderExists(root / "slot2"));
    EXPECT_FALSE(Files::folderExists(root / "a.json"));
    EXPECT_TRUE(Files::fileExists(root / "a.json"));
    EXPECT_FALSE(Files::fileExists(root / "slot2"));
    EXPECT_FALSE(Files::listFolder(root / "nothing").ok());

    EXPECT_FALSE(Files::deleteFolder(root / "a.json")) << "a file is not deleted as a folder";
    EXPECT_TRUE(Files::fileExists(root / "a.json"));
    // A path that leads through a regular file cannot become a folder, and the attempt has to be
    // reported as a failure.
    EXPECT_FALSE(Files::createFolder(root / "a.json" / "sub"));

    ASSERT_TRUE(Files::deleteFolder(root / "slot2"));
    EXPECT_FALSE(Files::folderExists(root / "slot2"));
    EXPECT_FALSE(Files::deleteFolder(root / "slot2")) << "it is gone";
}

TEST(PlatformFiles, FilesAreCopiedMovedAndRemoved) {
    TempFolder dir;
    // At 200000 bytes the file is far larger than a usual copy buffer, so a copy that stopped
    // after one chunk would be noticed.
    ASSERT_TRUE(Files::write(dir / "state.plist", std::string(200000, 's')));
    ASSERT_TRUE(Files::write(dir / "backup.plist", std::string_view("older backup")));

    ASSERT_TRUE(Files::copyFile(dir / "state.plist", dir / "backup.plist"));
    EXPECT_EQ(*Files::readText(dir / "backup.plist"), std::string(200000, 's'));

    // The source is missing, so the copy has to fail before the existing target is truncated or
    // replaced.
    auto fromMissing = Files::copyFile(dir / "missing.plist", dir / "backup.plist");
    EXPECT_FALSE(fromMissing.ok);
    EXPECT_TRUE(Files::fileExists(dir / "backup.plist")) << "a failed copy leaves the target alone";

    ASSERT_TRUE(Files::moveFile(dir / "backup.plist", dir / "aside.plist"));
    EXPECT_FALSE(Files::fileExists(dir / "backup.plist"));
    EXPECT_TRUE(Files::fileExists(dir / "aside.plist"));
    EXPECT_FALSE(Files::moveFile(dir / "backup.plist", dir / "again.plist"));

    ASSERT_TRUE(Files::removeFile(dir / "aside.plist"));
    EXPECT_FALSE(Files::fileExists(dir / "aside.plist"));
    EXPECT_FALSE(Files::removeFile(dir / "aside.plist"));
    ASSERT_TRUE(Files::createFolder(dir / "folder"));
    // The folder is empty on purpose: std::filesystem::remove would delete it, while removeFile
    // has to refuse anything that is a folder.
    EXPECT_FALSE(Files::removeFile(dir / "folder"));
    EXPECT_TRUE(Files::folderExists(dir / "folder"));
    EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"folder", "state.plist"}));
}

TEST(PlatformFiles, AtomicWriteCleansUpTemporaryFilesOfAnEarlierProcessWithOurProcessId) {
    // Process ids come round again after a restart; in a container the game may get the same one every time.
    TempFolder dir;
    std::vector<std::string> stale;
    // The id in these names is that of a running process, this one, so a check for living writers
    // alone would keep them. Numbers 1 to 40 also occupy names the new write might pick for
    // itself, and it has to succeed regardless.
    for (int n = 1; n <= 40; ++n) {
        stale.push_back(".save.json.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n));
        ASSERT_TRUE(Files::write(dir / stale.back(), std::string_view("partial")));
    }
    ASSERT_TRUE(Files::writeAtomic(dir / "save.json", std::string_view("whole")));
    EXPECT_EQ(*Files::readText(dir / "save.json"), "whole");
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"save.json"});
}

namespace {

/// Whether `contents` is one whole generation written by platform_atomic_writer; answers its number or 0.
long wholeGeneration(const std::string& contents, std::size_t size) {
    // A generation is the line "gen N" followed by one repeated letter up to the full size. For N
    // = 28 the letter is 'a' + 28 % 26, which is 'c', so a mix of two consecutive generations
    // fails the fill check.
    if (contents.size() != size || contents.rfind("gen ", 0) != 0) return 0;
    const std::size_t end = contents.find('\n');
    if (end == std::string::npos) return 0;
    // The number starts after the four characters of "gen ". In "gen 28\n" the line break is at 6,
    // so two characters are taken.
    const long n = std::stol(contents.substr(4, end - 4));
    const char fill = static_cast<char>('a' + n % 26);
    for (std::size_t i = end + 1; i < contents.size(); ++i)
        if (contents[i] != fill) return 0;
    return n;
}

} // namespace

TEST(PlatformFiles, AWriterKilledHalfWayLeavesTheOldOrTheNewFileWhole) {
    // 8 MiB, so that one write lasts long enough for the polling below to see it unfinished.
    constexpr std::size_t kSize = 8u << 20;
    TempFolder dir;
    const auto target = dir / "state.dat";
    int killedMidWrite = 0;
    // Each round kills a writer while a temporary file of it is part-filled; a few rounds, in case the
    // moment is missed (the kill then lands between two writes, which must leave a whole file too).
    for (int round = 0; round < 10 && killedMidWrite < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        platform_test::ChildProcess writer(
            {platform_test::helperPath("platform_atomic_writer"), target.string(), std::to_string(kSize)});
        ASSERT_EQ(writer.readLine(), "ready");
        // The prefix is built before the kill because pid() answers -1 once the child has been
        // reaped.
        const std::string tempPrefix = ".state.dat.tmp-" + std::to_string(writer.pid()) + "-";
        auto partFilledTemp = [&] {
            // The writer renames its temporary file while this loop looks, so an entry can vanish
            // before its size is read. The error code turns that into "not seen" instead of an
            // exception.
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(dir.path(), ec)) {
                if (entry.path().filename().string().rfind(tempPrefix, 0) != 0) continue;
                const auto size = std::filesystem::file_size(entry.path(), ec);
                if (!ec && size > 0 && size < kSize) return true;
            }
            return false;
        };
        const bool caught = platform_test::pollUntil(
            partFilledTemp, [] {}, 2.0);
        // This also waits for the child to end, so nothing writes to the folder during the checks
        // that follow.
        writer.killNow();

        auto contents = Files::readText(target);
        ASSERT_TRUE(contents.ok()) << contents.error;
        EXPECT_GT(wholeGeneration(*contents, kSize), 0) << "the file holds one whole generation";
        bool tempLeft = false;
        for (const auto& n : names(dir.path()))
            tempLeft = tempLeft || n.rfind(tempPrefix, 0) == 0;
        // Seeing a part-filled file is not enough, as the writer may have finished and renamed it
        // before the signal arrived. The round counts only if the temporary file is still there.
        if (caught && tempLeft) ++killedMidWrite;
    }
    // Without this the test could pass without ever having interrupted a write.
    EXPECT_GE(killedMidWrite, 1) << "no kill landed in the middle of a write";

    // The next save sweeps away what the killed writers left.
    ASSERT_TRUE(Files::writeAtomic(target, std::string_view("fresh")));
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"state.dat"});
}
