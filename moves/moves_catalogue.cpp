// moves_catalogue.cpp -- the object ids with data of their own, in the order the build fills them
#include "moves/moves_local.h"

namespace {

// Each block's entries and timing overrides are added with its data; until
// then a block holds only the shared entries and rows.
constexpr Move_Block MOVE_CATALOGUE[] = {
    {0, nullptr, nullptr},
    {1, nullptr, nullptr},
    {2, nullptr, nullptr},
    {3, nullptr, nullptr},
    {4, nullptr, nullptr},
    {5, nullptr, nullptr},
    {6, nullptr, nullptr},
    {7, nullptr, nullptr},
    {8, nullptr, nullptr},
    {9, nullptr, nullptr},
    {10, nullptr, nullptr},
    {OBJ_ALT_10, nullptr, nullptr},
    {11, nullptr, nullptr},
    {12, nullptr, nullptr},
    {13, nullptr, nullptr},
    {14, nullptr, nullptr},
    {17, nullptr, nullptr},
    {18, nullptr, nullptr},
    {19, nullptr, nullptr},
    {OBJ_ALT_19, nullptr, nullptr},
    {20, nullptr, nullptr},
    {21, nullptr, nullptr},
    {22, nullptr, nullptr},
    {23, nullptr, nullptr},
    {24, nullptr, nullptr},
    {25, nullptr, nullptr},
    {26, nullptr, nullptr},
    {27, nullptr, nullptr},
    {28, nullptr, nullptr},
    {29, nullptr, nullptr},
    {OBJ_ALT_04, nullptr, nullptr},
};

}  // namespace

std::span<const Move_Block> Get_Move_Catalogue()
{
    return MOVE_CATALOGUE;
}
