#pragma once
// Every stored field of two article records holds the same value (reals and dates bit for bit).
#include <gtest/gtest.h>

#include <cstring>

#include "core/records/FieldTable.h"

namespace kv {

inline ::testing::AssertionResult SameRecord(const TDatenFelder& x, const TDatenFelder& y) {
    for (const ArticleField& f : ArticleFields()) {
        bool same = true;
        switch (f.type) {
        case FieldType::Text:
            same = f.Text(x).view() == f.Text(y).view();
            break;
        case FieldType::Int:
            same = f.Int(x) == f.Int(y);
            break;
        case FieldType::Bool:
            same = f.Bool(x) == f.Bool(y);
            break;
        case FieldType::Real:
        case FieldType::Date: {
            const double a = f.Real(x), b = f.Real(y);
            same = std::memcmp(&a, &b, sizeof(double)) == 0;
            break;
        }
        }
        if (!same) return ::testing::AssertionFailure() << "field " << f.name << " differs";
    }
    return ::testing::AssertionSuccess();
}

} // namespace kv
