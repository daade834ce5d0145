#pragma once

#include <QString>
#include <memory>
#include <vector>

class TDataSet;

// A compiled filter text of a data set (see TDataSet::SetFilter for the syntax).
class TFilterExpr
{
public:
    // Raises EDatabaseError for a text that cannot be read or names no field.
    static std::shared_ptr<TFilterExpr> Compile(const QString &text, const TDataSet &ds);
    bool Evaluate(const TDataSet &ds, int storageRow) const;

    struct Node;
    ~TFilterExpr();

private:
    TFilterExpr() = default;
    std::unique_ptr<Node> m_root;
};
