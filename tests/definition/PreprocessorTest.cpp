#include "definition/Preprocessor.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvum::Preprocessor;

namespace {

class PreprocessorFiles : public ::testing::Test {
protected:
    // Expands source with include files from the temporary directory; the log goes to messages.
    bool expand(const std::string& source, std::string& out) {
        Preprocessor preprocessor;
        preprocessor.path = directory.path();
        preprocessor.setSource(source);
        CoutCapture capture;
        const bool result = preprocessor.process(out);
        messages = capture.text();
        return result;
    }

    TemporaryDirectory directory;
    std::string messages;
};

struct ExpansionCase {
    const char* label;
    std::string source;
    std::string expanded;
};

TEST_F(PreprocessorFiles, ExpandsDirectivesWhereTheyStand) {
    directory.write("b.glsl", "x\n");
    directory.write("one.glsl", "1");
    directory.write("two.glsl", "2\r\n");
    directory.write("long.glsl", "float shared(float v) { return v * 2.0; }\n");
    directory.write("empty.glsl", "");
    directory.write("sub/inner.glsl", "in #include \"one.glsl\" sub\n");
    const std::vector<ExpansionCase> cases = {
        {"directive between letters", "a #include \"b.glsl\" c", "a x\n c"},
        {"no directive", "void main() {}\n", "void main() {}\n"},
        {"line end after the directive stays", "#include \"b.glsl\"\nvoid main() {}\n",
         "x\n\nvoid main() {}\n"},
        {"quote on a later line", "#include\n\n\"b.glsl\"\nrest", "x\n\nrest"},
        {"directive in a comment", "// #include \"b.glsl\"\n", "// x\n\n"},
        {"end of a longer word", "word#include \"b.glsl\"", "wordx\n"},
        {"short texts, directives back to back",
         "#include \"one.glsl\"#include \"two.glsl\"#include \"one.glsl\"", "1\n2\n1\n"},
        {"long text then another directive", "#include \"long.glsl\"#include \"one.glsl\"",
         "float shared(float v) { return v * 2.0; }\n1\n"},
        {"empty include file", "a#include \"empty.glsl\"b", "ab"},
        {"nested names are relative to the directory", "#include \"sub/inner.glsl\"", "in 1\n sub\n"},
    };
    for (const ExpansionCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::string out = "previous content";
        EXPECT_TRUE(expand(c.source, out));
        EXPECT_EQ(out, c.expanded);
        EXPECT_EQ(messages, "");
    }
}

TEST_F(PreprocessorFiles, ExpandsIncludesOfIncludedFiles) {
    directory.write("top.glsl", "top(#include \"middle.glsl\")\n");
    directory.write("middle.glsl", "middle[#include \"leaf.glsl\"]#include \"leaf.glsl\"");
    directory.write("leaf.glsl", "leaf");
    std::string out;
    EXPECT_TRUE(expand("#include \"top.glsl\"#include \"leaf.glsl\"", out));
    EXPECT_EQ(out, "top(middle[leaf\n]leaf\n\n)\nleaf\n");
}

// The file stem followed by number and ".glsl", and the directive that includes it. Built by
// appending: a literal put before a temporary string trips a false -Wrestrict in GCC 12.
std::string fileOf(const std::string& stem, std::size_t number) {
    std::string name = stem;
    name += std::to_string(number);
    name += ".glsl";
    return name;
}

std::string includeOf(const std::string& stem, std::size_t number) {
    std::string directive = "#include \"";
    directive += fileOf(stem, number);
    directive += '"';
    return directive;
}

struct FailureCase {
    const char* label;
    std::string source;
    std::string messages;
};

TEST_F(PreprocessorFiles, FailuresAndTheirMessages) {
    directory.write("self.glsl", "a long enough prefix #include \"self.glsl\"\n");
    directory.write("ping.glsl", "ping #include \"pong.glsl\"\n");
    directory.write("pong.glsl", "pong #include \"ping.glsl\"\n");
    directory.write("broken.glsl", "before #include \"absent.glsl\" after\n");
    const std::vector<FailureCase> cases = {
        {"missing file", "#include \"missing.glsl\"",
         "[Error] unable to open file\n[Error] preprocessing cannot find include file: missing.glsl\n"},
        {"no quote at all", "a #include b.glsl\n", "[Error] preprocessing include with no defined file\n"},
        {"no closing quote", "#include \"b.glsl\n",
         "[Error] preprocessing include with ill-formed file name\n"},
        {"file that includes itself", "#include \"self.glsl\"",
         "[Error] preprocessing include cycle: self.glsl -> self.glsl\n"},
        {"files that include each other", "x #include \"ping.glsl\"",
         "[Error] preprocessing include cycle: ping.glsl -> pong.glsl -> ping.glsl\n"},
        {"missing file inside an included file", "#include \"broken.glsl\"",
         "[Error] unable to open file\n[Error] preprocessing cannot find include file: absent.glsl\n"},
        // Without this, the name of the next quoted text would be taken.
        {"name in angle brackets", "#include <lib.glsl>\nuniform vec4 colour; // \"b.glsl\"\n",
         "[Error] preprocessing include with a name in angle brackets, only a name in double quotes is "
         "read: #include <lib.glsl>\n"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::string out;
        EXPECT_FALSE(expand(c.source, out));
        EXPECT_EQ(messages, c.messages);
    }
}

TEST_F(PreprocessorFiles, OutputHoldsWhatWasExpandedBeforeAFailure) {
    directory.write("b.glsl", "x\n");
    std::string out;
    EXPECT_FALSE(expand("#include \"b.glsl\" mid #include \"missing.glsl\" end", out));
    EXPECT_EQ(out, "x\n mid  end");
}

TEST_F(PreprocessorFiles, IncludeChainsAreBoundedInDepth) {
    const std::size_t limit = Preprocessor::maxIncludeDepth;
    for (std::size_t i = 0; i <= limit; ++i) {
        const std::string next = includeOf("f", i + 1);
        directory.write(fileOf("f", i), std::to_string(i) + (i + 1 < limit ? next : ""));
    }
    std::string out;
    EXPECT_TRUE(expand("#include \"f0.glsl\"", out));
    EXPECT_EQ(messages, "");
    EXPECT_EQ(out.substr(0, 4), "0123");
    EXPECT_NE(out.find(std::to_string(limit - 1)), std::string::npos);

    // One file more makes the chain too deep.
    directory.write(fileOf("f", limit - 1), std::to_string(limit - 1) + includeOf("f", limit));
    EXPECT_FALSE(expand("#include \"f0.glsl\"", out));
    EXPECT_EQ(messages,
              "[Error] preprocessing includes nested deeper than 32 at: " + fileOf("f", limit) + "\n");
}

TEST_F(PreprocessorFiles, RepeatedIncludesAreBoundedInSize) {
    // Each level includes the next one twice: the full text would double 30 times.
    directory.write("d30.glsl", std::string(1024, 'x'));
    for (int i = 0; i < 30; ++i) {
        const std::string next = includeOf("d", static_cast<std::size_t>(i) + 1);
        directory.write(fileOf("d", static_cast<std::size_t>(i)), next + next);
    }
    std::string out;
    EXPECT_FALSE(expand("#include \"d0.glsl\"", out));
    EXPECT_NE(messages.find("[Error] preprocessing output longer than 16777216 characters at: d"),
              std::string::npos);
    EXPECT_EQ(messages.find('\n'), messages.size() - 1) << messages;

    // A diamond (one file reached twice) is no cycle.
    directory.write("d29.glsl", "#include \"d30.glsl\"#include \"d30.glsl\"");
    EXPECT_TRUE(expand("#include \"d29.glsl\"", out));
    EXPECT_EQ(out, std::string(1024, 'x') + "\n" + std::string(1024, 'x') + "\n\n");
}

TEST_F(PreprocessorFiles, EmptySourceWarnsAndLeavesTheOutput) {
    std::string out = "untouched";
    EXPECT_TRUE(expand("", out));
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(messages, "[Warning] stop pre-processing empty source\n");
}

TEST_F(PreprocessorFiles, GetStringFromFileAppends) {
    directory.write("b.glsl", "one\r\ntwo");
    Preprocessor preprocessor;
    std::string out = ">";
    EXPECT_TRUE(preprocessor.getStringFromFile(directory.path().string() + "/b.glsl", out));
    EXPECT_EQ(out, ">one\ntwo\n");
    CoutCapture capture;
    EXPECT_FALSE(preprocessor.getStringFromFile(directory.path().string() + "/absent.glsl", out));
    EXPECT_EQ(capture.text(), "[Error] unable to open file\n");
    EXPECT_EQ(out, ">one\ntwo\n");
}

TEST(Preprocessor, IncludeOutsideOfProcessFailsSafely) {
    Preprocessor preprocessor;
    CoutCapture capture;
    EXPECT_FALSE(preprocessor.processInclude("b.glsl"));
    EXPECT_EQ(capture.text(), "[Error] preprocessing include outside of process: b.glsl\n");
    EXPECT_STREQ(preprocessor.getInstanceClassName(), "Preprocessor");
}

} // namespace
