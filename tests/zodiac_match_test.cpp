// 生肖配对: the code's relations against the readable table over all 12 x 12 pairs, and a few
// relations the classical works state outright.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "almanac/ZodiacMatch.h"
#include "calendar/CalendarNames.h"

using namespace kelvara::almanac;

namespace {

int Branch(const std::string& name) {
    for (int i = 0; i < 12; ++i) {
        if (kelvara::calendar::kBranches[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    ADD_FAILURE() << "not a branch: " << name;
    return 0;
}

// The relation names of every pair, read from the table file.
std::array<std::array<std::set<std::string>, 12>, 12> TableFromFile() {
    std::array<std::array<std::set<std::string>, 12>, 12> table;
    std::ifstream in(std::filesystem::path(KELVARA_SOURCE_DIR) / "almanac" / "data" /
                     "branch-relations.tsv");
    EXPECT_TRUE(in.is_open());
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "relation\tbranches\tnote");
    int rows = 0;
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::string relation, branches;
        std::getline(cells, relation, '\t');
        std::getline(cells, branches, '\t');
        std::istringstream names(branches);
        std::vector<int> group;
        for (std::string name; names >> name;) {
            group.push_back(Branch(name));
        }
        EXPECT_TRUE(group.size() == 2 || group.size() == 3) << line;
        for (std::size_t i = 0; i < group.size(); ++i) {
            for (std::size_t j = i + 1; j < group.size(); ++j) {
                const auto a = static_cast<std::size_t>(group[i]);
                const auto b = static_cast<std::size_t>(group[j]);
                table[a][b].insert(relation);
                table[b][a].insert(relation);
            }
        }
        ++rows;
    }
    EXPECT_EQ(rows, 35);
    return table;
}

std::set<std::string> Names(int a, int b) {
    std::set<std::string> names;
    for (BranchRelation r : BranchRelations(a, b)) {
        names.insert(std::string(RelationName(r)));
    }
    return names;
}

}  // namespace

TEST(ZodiacMatch, EveryPairAsTheTableSays) {
    const auto table = TableFromFile();
    for (int a = 0; a < 12; ++a) {
        for (int b = 0; b < 12; ++b) {
            EXPECT_EQ(Names(a, b), table[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)])
                << kelvara::calendar::kAnimals[static_cast<std::size_t>(a)]
                << kelvara::calendar::kAnimals[static_cast<std::size_t>(b)];
        }
    }
}

TEST(ZodiacMatch, KnownPairsAndTheirText) {
    struct Case {
        const char* a;
        const char* b;
        std::set<std::string> relations;
    };
    const Case cases[] = {
        {"子", "午", {"相冲"}},                  // 鼠 马
        {"子", "丑", {"六合"}},                  // 鼠 牛
        {"寅", "午", {"三合"}},                  // 虎 马
        {"寅", "亥", {"六合", "相破"}},          // 虎 猪
        {"巳", "申", {"六合", "相刑", "相破"}},  // 蛇 猴
        {"寅", "申", {"相冲", "相刑"}},          // 虎 猴
        {"子", "卯", {"相刑"}},                  // 鼠 兔
        {"辰", "辰", {"相刑"}},                  // 龙 龙, 自刑
        {"子", "子", {}},                        // 鼠 鼠
        {"子", "寅", {}},                        // 鼠 虎
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Names(Branch(c.a), Branch(c.b)), c.relations) << c.a << c.b;
    }
    EXPECT_EQ(ZodiacMatchText(0, 2), "无冲无合：既无冲克也无相合，关系平和，全凭相处经营。");
    EXPECT_EQ(ZodiacMatchText(2, 11),
              "六合：阴阳相合，彼此投契，相处融洽。\n相破：彼此相破，共事易有波折，宜多商量。");
    EXPECT_THROW(BranchRelations(12, 0), std::out_of_range);
    EXPECT_THROW(BranchRelations(0, -1), std::out_of_range);
}
