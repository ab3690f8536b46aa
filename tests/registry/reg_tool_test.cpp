/*
 * Runs the daybrite-reg command-line tool as a separate process on a temporary device and checks
 * its set, query, delete, export and help commands. Reg builds a shell command with every argument
 * single-quoted, reads stdout through a pipe and stderr from a file in the device, and returns
 * both together with the exit status. The tests go by exit codes: 0 for success, 1 for a missing
 * value or an unusable registry file, and 2 for malformed input, which must leave stored values
 * unchanged.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_device.h"

namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

// Wraps arg in single quotes and writes each quote inside it as '\'' so the shell passes it
// through unchanged; for example, a'b becomes 'a'\''b'.
std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs daybrite-reg on the device with the given arguments.
Result Reg(const TempDevice& device, const std::vector<std::string>& args) {
    // Every call overwrites the same stderr file, so result.err holds only this run's messages.
    std::string errPath = device.path() + "/.stderr";
    std::string command = Quote(DAYBRITE_REG_PATH) + " --device " + Quote(device.path());
    for (const std::string& arg : args) command += " " + Quote(arg);
    command += " 2>" + Quote(errPath);
    Result result{};
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    // Reads stdout in blocks until the end of the stream, which comes when the tool exits.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, n);
    int status = pclose(pipe);
    // A tool that did not exit normally gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errPath);
    std::stringstream text;
    text << err.rdbuf();
    result.err = text.str();
    return result;
}

const std::string kKey = "HKLM\\SOFTWARE\\Quillmark, Inc.\\Daybrite Plug In";

TEST(RegTool, SetThenQueryEachType) {
    TempDevice device;
    EXPECT_EQ(Reg(device, {"set", kKey, "trdelay", "dword", "10000"}).status, 0);
    EXPECT_EQ(Reg(device, {"set", kKey, "NoItems", "binary", "01000000"}).status, 0);
    EXPECT_EQ(Reg(device, {"set", kKey, "CategoryImages", "sz", "\\My Documents\\Images"}).status, 0);
    // 0xFFFFFFFF is accepted in hexadecimal and is the largest dword; the query prints it in
    // decimal.
    EXPECT_EQ(Reg(device, {"set", kKey, "Max", "dword", "0xFFFFFFFF"}).status, 0);

    // The path has no root and a different case, yet it names the same HKLM key. Values come back
    // one per line as name, type and data separated by tabs, sorted by name.
    Result all = Reg(device, {"query", "software\\quillmark, inc.\\daybrite plug in"});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out,
              "CategoryImages\tsz\t\\My Documents\\Images\n"
              "Max\tdword\t4294967295\n"
              "NoItems\tbinary\t01000000\n"
              "trdelay\tdword\t10000\n");
    // A value name after the path limits the output to that one value.
    Result one = Reg(device, {"query", "HKEY_LOCAL_MACHINE\\Software\\Quillmark, Inc.\\Daybrite Plug In", "trdelay"});
    EXPECT_EQ(one.out, "trdelay\tdword\t10000\n");
}

TEST(RegTool, MalformedDataIsRefusedWithExitTwoAndChangesNothing) {
    TempDevice device;
    ASSERT_EQ(Reg(device, {"set", kKey, "v", "dword", "1"}).status, 0);
    struct Row {
        std::vector<std::string> args;
        const char* mentions;
    } rows[] = {
        {{"set", kKey, "v", "dword", "4294967296"}, "dword"},
        {{"set", kKey, "v", "dword", "-1"}, "dword"},
        {{"set", kKey, "v", "dword", "12abc"}, "dword"},
        {{"set", kKey, "v", "dword", ""}, "dword"},
        {{"set", kKey, "v", "binary", "abc"}, "hex"},
        {{"set", kKey, "v", "binary", "zz"}, "hex"},
        {{"set", kKey, "v", "qword", "1"}, "unknown value type"},
        {{"set", kKey, "v", "dword"}, "arguments"},
        {{"frobnicate"}, "unknown command"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mentions);
        Result result = Reg(device, row.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(row.mentions), std::string::npos) << result.err;
    }
    // After all the refusals, v still holds the 1 that was set first.
    EXPECT_EQ(Reg(device, {"query", kKey, "v"}).out, "v\tdword\t1\n");
}

TEST(RegTool, DeleteAndExport) {
    TempDevice device;
    Reg(device, {"set", kKey, "a", "dword", "1"});
    Reg(device, {"set", kKey, "b", "sz", "tab\there"});
    // Empty binary data is allowed and exports as an empty field.
    Reg(device, {"set", "HKCU\\Other", "x", "binary", ""});
    EXPECT_EQ(Reg(device, {"delete", kKey, "a"}).status, 0);
    Result missing = Reg(device, {"delete", kKey, "a"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("not found"), std::string::npos);

    // Export lists each key in brackets with its values below it, HKCU before HKLM. It includes
    // keys that exist only as parents of the plug-in key, and a tab in string data comes out as
    // \t.
    Result exported = Reg(device, {"export"});
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.out,
              "[HKEY_CURRENT_USER\\Other]\n"
              "x\tbinary\t\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillmark, Inc.]\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillmark, Inc.\\Daybrite Plug In]\n"
              "b\tsz\ttab\\there\n");
}

TEST(RegTool, HelpAndBadRegistryFile) {
    TempDevice device;
    Result help = Reg(device, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: daybrite-reg"), std::string::npos);

    // When registry.db is plain text, the query fails with 1 and a message on stderr.
    std::ofstream(device.path() + "/registry.db") << "plain text";
    Result bad = Reg(device, {"query", kKey});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("not a registry database"), std::string::npos) << bad.err;
}

}  // namespace
