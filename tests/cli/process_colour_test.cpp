// The colour operations of `vesperin-cli process`: their arguments, their
// refusals, and a colour image that comes out of a grey frame.

#include <gtest/gtest.h>

#include "support/test_platform.h"

namespace vesperin::testing {

class ProcessColourCliTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path(const std::string& name) const { return (dir.path() / name).string(); }
    int cli(const std::string& arguments, std::string* err = nullptr) {
        return runCli(arguments + " --root " + path("root"), nullptr, err);
    }
    void SetUp() override {
        // A grey camera raw file (10-byte header and 752 x 580 pixels) of a gentle ramp.
        std::string bytes("NORMAL    ", 10);
        for (int i = 0; i < 436160; ++i) {
            const int v = 8000 + (i % 752) * 10;
            bytes.push_back(static_cast<char>(v & 0xFF));
            bytes.push_back(static_cast<char>(v >> 8));
        }
        writeFile(path("grey.raw"), bytes);
    }
};

TEST_F(ProcessColourCliTest, BadOptionsExitWithTwoAndWriteNothing) {
    for (const char* args : {"synthesize-colour user:30", "synthesize-colour user:1", "synthesize-colour unsharp:7:1",
                             "synthesize-colour unsharp:3:0", "synthesize-colour unsharp:3", "synthesize-colour weak,strong",
                             "synthesize-colour light-pollution,,weak", "synthesize-colour sparkle",
                             "synthesize-colour none view purple"}) {
        std::string err;
        EXPECT_EQ(cli("process " + path("grey.raw") + " " + path("out.raw") + " " + args, &err), 2) << args;
        EXPECT_NE(err.find("bad arguments"), std::string::npos) << args << ": " << err;
        EXPECT_FALSE(std::filesystem::exists(path("out.raw"))) << args;
    }
}

TEST_F(ProcessColourCliTest, AGreyFrameBecomesAColourFileAndIsNotConvertedTwice) {
    ASSERT_EQ(cli("process " + path("grey.raw") + " " + path("colour.raw") +
                  " synthesize-colour light-pollution,weak,unsharp:3:2,anti-alias view red"),
              0);
    EXPECT_EQ(std::filesystem::file_size(path("colour.raw")), 3489290u);  // pixels and three 16-bit planes

    std::string err;
    EXPECT_EQ(cli("process " + path("colour.raw") + " " + path("again.raw") + " synthesize-colour none", &err), 1);
    EXPECT_NE(err.find("Already Colour Converted"), std::string::npos) << err;
    EXPECT_EQ(cli("process " + path("grey.raw") + " " + path("aa.raw") + " anti-alias", &err), 1);
    EXPECT_NE(err.find("Image not Colour Converted"), std::string::npos) << err;
}

}  // namespace vesperin::testing
