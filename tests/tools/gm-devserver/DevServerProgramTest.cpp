// The chef-gm-devserver program: announces its port, serves, and ends cleanly on SIGTERM.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "DevServerTestSupport.h"

extern char** environ;

namespace {

// A pid of -1 marks a failed launch. Tests must check for it before calling Finish, because kill
// with -1 signals every process the user may signal.
struct Program {
    pid_t pid = -1;
    FILE* out = nullptr;
};

Program Launch(std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    // The program path goes in before any pointer is taken, since inserting moves the strings that
    // argv points into.
    args.insert(args.begin(), CHEF_GM_DEVSERVER_PATH);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Program p;
    if (posix_spawn(&p.pid, CHEF_GM_DEVSERVER_PATH, &actions, nullptr, argv.data(), environ) != 0) p.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a read from the pipe meets end of file once the child
    // exits, instead of blocking forever.
    close(fds[1]);
    p.out = fdopen(fds[0], "r");
    return p;
}

// Gives the exit code only for a normal exit. A program killed by the signal yields -1, so a
// result of 0 proves that it handled SIGTERM itself.
int Finish(Program& p) {
    kill(p.pid, SIGTERM);
    int status = 0;
    waitpid(p.pid, &status, 0);
    std::fclose(p.out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(DevServerProgram, PrintsItsPortServesAndStopsOnSigterm) {
    testsupport::TempDir dir;
    {
        // The inner scope closes the stream, so the file is complete before the program reads it.
        std::ofstream config(dir.File("config.json"));
        config << R"({"secretKey": "from-the-file", "qualitySetting": 3})";
    }
    Program p = Launch({"--port", "0", "--config", dir.File("config.json"), "--request-log",
                        dir.File("requests.log"), "--db", dir.File("gm.sqlite")});
    ASSERT_GT(p.pid, 0);
    char line[256] = {};
    // Blocks until the program announces itself. Port 0 lets the system choose, so this line is
    // the only source of the real number.
    ASSERT_NE(std::fgets(line, sizeof line, p.out), nullptr);
    int port = 0;
    ASSERT_EQ(std::sscanf(line, "listening on 127.0.0.1:%d", &port), 1) << line;

    engine::HttpClient client;
    auto fields = gmdevtest::InitializeFields("device");
    // Index 1 is the secretKey field; the request succeeds only if the server took its key from
    // the file.
    fields[1].second = "from-the-file";
    const auto r = gmdevtest::Send(client, "http://127.0.0.1:" + std::to_string(port) + "/tracker/initialize", fields);
    EXPECT_EQ(r.Code(), 0) << r.body;
    EXPECT_EQ(r.json["qualitySetting"], 3);

    // The log is read after the process has ended, when nothing more can be written to it.
    EXPECT_EQ(Finish(p), 0);
    std::ifstream log(dir.File("requests.log"));
    std::string first;
    std::getline(log, first);
    EXPECT_THAT(first, testing::HasSubstr(R"(["secretKey","<redacted>"])"));
}

TEST(DevServerProgram, RefusesABadConfigFile) {
    testsupport::TempDir dir;
    {
        std::ofstream config(dir.File("config.json"));
        config << R"({"faults": {"/initialize": {"kind": "nope"}}})";
    }
    Program p = Launch({"--port", "0", "--config", dir.File("config.json")});
    ASSERT_GT(p.pid, 0);
    int status = 0;
    // No signal is sent: the program has to end by itself, with code 2 for a refused config.
    waitpid(p.pid, &status, 0);
    std::fclose(p.out);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}
