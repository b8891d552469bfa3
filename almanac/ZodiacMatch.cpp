#include "almanac/ZodiacMatch.h"

#include <array>
#include <stdexcept>

namespace kelvara::almanac {

namespace {

// Branches 子=0 … 亥=11.
enum : int { Zi, Chou, Yin, Mao, Chen, Si, Wu, Wei, Shen, You, Xu, Hai };

struct Group {
    BranchRelation relation;
    std::array<int, 3> branches;  // the third is -1 for a pair
};

// The rows of almanac/data/branch-relations.tsv (the tests compare the two).
constexpr std::array<Group, 35> kGroups{{
    {BranchRelation::Liuhe, {Zi, Chou, -1}},   {BranchRelation::Liuhe, {Yin, Hai, -1}},
    {BranchRelation::Liuhe, {Mao, Xu, -1}},    {BranchRelation::Liuhe, {Chen, You, -1}},
    {BranchRelation::Liuhe, {Si, Shen, -1}},   {BranchRelation::Liuhe, {Wu, Wei, -1}},
    {BranchRelation::Sanhe, {Shen, Zi, Chen}}, {BranchRelation::Sanhe, {Hai, Mao, Wei}},
    {BranchRelation::Sanhe, {Yin, Wu, Xu}},    {BranchRelation::Sanhe, {Si, You, Chou}},
    {BranchRelation::Chong, {Zi, Wu, -1}},     {BranchRelation::Chong, {Chou, Wei, -1}},
    {BranchRelation::Chong, {Yin, Shen, -1}},  {BranchRelation::Chong, {Mao, You, -1}},
    {BranchRelation::Chong, {Chen, Xu, -1}},   {BranchRelation::Chong, {Si, Hai, -1}},
    {BranchRelation::Xing, {Yin, Si, Shen}},   {BranchRelation::Xing, {Chou, Xu, Wei}},
    {BranchRelation::Xing, {Zi, Mao, -1}},     {BranchRelation::Xing, {Chen, Chen, -1}},
    {BranchRelation::Xing, {Wu, Wu, -1}},      {BranchRelation::Xing, {You, You, -1}},
    {BranchRelation::Xing, {Hai, Hai, -1}},    {BranchRelation::Hai, {Zi, Wei, -1}},
    {BranchRelation::Hai, {Chou, Wu, -1}},     {BranchRelation::Hai, {Yin, Si, -1}},
    {BranchRelation::Hai, {Mao, Chen, -1}},    {BranchRelation::Hai, {Shen, Hai, -1}},
    {BranchRelation::Hai, {You, Xu, -1}},      {BranchRelation::Po, {Zi, You, -1}},
    {BranchRelation::Po, {Wu, Mao, -1}},       {BranchRelation::Po, {Si, Shen, -1}},
    {BranchRelation::Po, {Yin, Hai, -1}},      {BranchRelation::Po, {Chen, Chou, -1}},
    {BranchRelation::Po, {Xu, Wei, -1}},
}};

bool HasPair(const Group& g, int a, int b) {
    const auto in = [&g](int x) {
        return g.branches[0] == x || g.branches[1] == x || g.branches[2] == x;
    };
    if (a == b) {
        // Only a branch written twice relates to itself (自刑).
        return g.branches[0] == a && g.branches[1] == a;
    }
    return in(a) && in(b);
}

}  // namespace

std::vector<BranchRelation> BranchRelations(int a, int b) {
    if (a < 0 || a > 11 || b < 0 || b > 11) {
        throw std::out_of_range("branch outside 0..11");
    }
    std::vector<BranchRelation> out;
    for (const Group& g : kGroups) {
        if (HasPair(g, a, b) && (out.empty() || out.back() != g.relation)) {
            out.push_back(g.relation);
        }
    }
    return out;
}

std::string_view RelationName(BranchRelation relation) {
    switch (relation) {
        case BranchRelation::Liuhe:
            return "六合";
        case BranchRelation::Sanhe:
            return "三合";
        case BranchRelation::Chong:
            return "相冲";
        case BranchRelation::Xing:
            return "相刑";
        case BranchRelation::Hai:
            return "相害";
        case BranchRelation::Po:
            return "相破";
    }
    return {};
}

std::string_view RelationMeaning(BranchRelation relation) {
    switch (relation) {
        case BranchRelation::Liuhe:
            return "阴阳相合，彼此投契，相处融洽。";
        case BranchRelation::Sanhe:
            return "同属一局，志趣相投，能互相扶持。";
        case BranchRelation::Chong:
            return "两相对冲，性情相左，易起争执。";
        case BranchRelation::Xing:
            return "彼此相刑，相处易生摩擦，宜多包容。";
        case BranchRelation::Hai:
            return "彼此相害，易生误会猜疑，宜坦诚相待。";
        case BranchRelation::Po:
            return "彼此相破，共事易有波折，宜多商量。";
    }
    return {};
}

std::string ZodiacMatchText(int a, int b) {
    const std::vector<BranchRelation> relations = BranchRelations(a, b);
    if (relations.empty()) {
        return "无冲无合：既无冲克也无相合，关系平和，全凭相处经营。";
    }
    std::string text;
    for (BranchRelation r : relations) {
        if (!text.empty()) {
            text += '\n';
        }
        text += RelationName(r);
        text += "：";
        text += RelationMeaning(r);
    }
    return text;
}

}  // namespace kelvara::almanac
