#include "definition/Parser.h"
#include "definition/Preprocessor.h"
#include "definition/Token.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <string>

#include <unistd.h>

using korvum::Parser;

namespace {

// Swallows the parser's "tag being parsed" lines while it lives.
class QuietOutput {
public:
    QuietOutput() : previous(std::cout.rdbuf(&sink)) {}
    ~QuietOutput() { std::cout.rdbuf(previous); }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    struct Sink : std::streambuf {
        int overflow(int c) override { return c; }
        std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    } sink;
    std::streambuf* previous;
};

// A font-descriptor-like text: one list element with `count` glyph elements of five leaves.
std::string glyphList(int64_t count) {
    std::string text = "<Glyphs>\n";
    for (int64_t i = 0; i < count; ++i) {
        text += "  <Glyph><Code>" + std::to_string(i % 256) + "</Code><X>" + std::to_string(i) + "</X><Y>" +
                std::to_string(i * 2) + "</Y><SizeX>16</SizeX><SizeY>16</SizeY></Glyph>\n";
    }
    return text + "</Glyphs>\n";
}

void parseGlyphList(benchmark::State& state) {
    const std::string text = glyphList(state.range(0));
    QuietOutput quiet;
    for (auto _ : state) {
        Parser parser;
        benchmark::DoNotOptimize(parser.parse(text));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(parseGlyphList)->RangeMultiplier(4)->Range(64, 16384)->Complexity();

void parseDeepestNesting(benchmark::State& state) {
    std::string text;
    for (std::size_t i = 0; i < korvum::Token::maxNestingDepth; ++i) {
        text += "<d>";
    }
    for (std::size_t i = 0; i < korvum::Token::maxNestingDepth; ++i) {
        text += "</d>";
    }
    QuietOutput quiet;
    for (auto _ : state) {
        Parser parser;
        benchmark::DoNotOptimize(parser.parse(text));
    }
}
BENCHMARK(parseDeepestNesting);

// Walks every glyph and reads its five numbers, as the font reader does.
void readGlyphAttributes(benchmark::State& state) {
    Parser parser;
    {
        QuietOutput quiet;
        parser.parse(glyphList(state.range(0)));
    }
    korvum::Module& module = *parser.getModule();
    for (auto _ : state) {
        module.startAttributes();
        korvum::Token* glyphs = module.getNextAttribute("Glyphs");
        glyphs->startAttributes();
        int32_t sum = 0;
        while (korvum::Token* glyph = glyphs->getNextAttribute("Glyph")) {
            for (const char* field : {"Code", "X", "Y", "SizeX", "SizeY"}) {
                int32_t number = 0;
                glyph->startAttributes();
                glyph->getNextAttributeValueInt(field, number);
                sum += number;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(readGlyphAttributes)->Arg(256)->Arg(4096);

// A shader source with `count` directives, each naming a small shared file.
void expandIncludes(benchmark::State& state) {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("vortall_definition_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    std::ofstream(directory / "light.glsl") << "vec3 light(vec3 n) { return max(dot(n, L), 0.0) * C; }\n";
    std::string source;
    for (int64_t i = 0; i < state.range(0); ++i) {
        source += "#include \"light.glsl\"\nfloat f" + std::to_string(i) + ";\n";
    }
    korvum::Preprocessor preprocessor;
    preprocessor.path = directory.string();
    preprocessor.setSource(source);
    for (auto _ : state) {
        std::string out;
        benchmark::DoNotOptimize(preprocessor.process(out));
    }
    state.SetComplexityN(state.range(0));
    std::filesystem::remove_all(directory);
}
BENCHMARK(expandIncludes)->RangeMultiplier(4)->Range(4, 256)->Complexity();

} // namespace
