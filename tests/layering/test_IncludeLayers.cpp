// The folders of src/ include each other in one direction only: a circle between two folders
// (or through several) means neither can be built, tested or understood without the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

using Graph = std::map<std::string, std::set<std::string>>;

// The folder of src/ a file lies in ("audio" for src/audio/ffmpeg/x.cpp).
std::string FolderOf(const fs::path& src, const fs::path& file)
{
    return fs::relative(file, src).begin()->string();
}

// Every project include "folder/..." of every source file, as folder -> included folders.
Graph ReadIncludes(const fs::path& src)
{
    static const std::regex include(R"(^\s*#\s*include\s*"([A-Za-z0-9_]+)/)");
    Graph graph;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        const std::string from = FolderOf(src, entry.path());
        std::set<std::string>& to = graph[from];
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (std::regex_search(line, match, include) && match[1] != from &&
                fs::is_directory(src / match[1].str()))
                to.insert(match[1]);
        }
    }
    return graph;
}

// A circle of folders, first folder repeated at its end; empty when there is none.
std::vector<std::string> FindCircle(const Graph& graph)
{
    enum class Mark { New, OnPath, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::vector<std::string> circle;
    std::function<bool(const std::string&)> visit = [&](const std::string& folder) {
        marks[folder] = Mark::OnPath;
        path.push_back(folder);
        if (const auto it = graph.find(folder); it != graph.end()) {
            for (const std::string& next : it->second) {
                if (marks[next] == Mark::OnPath) {
                    circle.assign(std::find(path.begin(), path.end(), next), path.end());
                    circle.push_back(next);
                    return true;
                }
                if (marks[next] == Mark::New && visit(next))
                    return true;
            }
        }
        path.pop_back();
        marks[folder] = Mark::Done;
        return false;
    };
    for (const auto& [folder, _] : graph) {
        if (marks[folder] == Mark::New && visit(folder))
            break;
    }
    return circle;
}

std::string Join(const std::vector<std::string>& folders)
{
    std::string text;
    for (const std::string& folder : folders)
        text += (text.empty() ? "" : " -> ") + folder;
    return text;
}

TEST(IncludeLayers, FindsACircleOfThreeAndNoneInALine)
{
    EXPECT_EQ(Join(FindCircle({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}})), "a -> b -> c -> a");
    EXPECT_TRUE(FindCircle({{"a", {"b", "c"}}, {"b", {"c"}}, {"c", {}}}).empty());
}

TEST(IncludeLayers, SourceFoldersIncludeEachOtherInOneDirectionOnly)
{
    const fs::path src = fs::path(SONVIRA_SOURCE_DIR) / "src";
    const Graph graph = ReadIncludes(src);
    ASSERT_GT(graph.size(), 5u) << "no sources found under " << src;
    EXPECT_EQ(Join(FindCircle(graph)), "");
}
} // namespace
