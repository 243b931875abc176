#pragma once
// The level list's model: one row record per row of three levels, then the
// footer that holds the house-ad cell.
#include <memory>
#include <vector>

struct Data {
    virtual ~Data() = default;
};

struct RowData : Data {
    int idRow = 0;  // 1-based
};

struct FooterData : Data {};

using LevelListModel = std::vector<std::shared_ptr<Data>>;
