#pragma once
// 生肖配对: the classical relations between the earthly branches of two zodiac animals (六合,
// 三合, 相冲, 相刑, 相害, 相破), each with its name and a one-line meaning. The readable table
// the relations come from is almanac/data/branch-relations.tsv.
#include <string>
#include <string_view>
#include <vector>

namespace kelvara::almanac {

enum class BranchRelation { Liuhe, Sanhe, Chong, Xing, Hai, Po };

// The relations between branches `a` and `b` (0..11, 子..亥, or the animals 鼠..猪), in the
// order of the enum; empty for 无冲无合. Symmetric. Throws std::out_of_range outside 0..11.
std::vector<BranchRelation> BranchRelations(int a, int b);

// "六合", "三合", "相冲", "相刑", "相害", "相破".
std::string_view RelationName(BranchRelation relation);

// What the relation says of the two, one line.
std::string_view RelationMeaning(BranchRelation relation);

// The answer shown for two animals: one line per relation, "六合：…", or the line of
// "无冲无合" when there is none.
std::string ZodiacMatchText(int a, int b);

}  // namespace kelvara::almanac
