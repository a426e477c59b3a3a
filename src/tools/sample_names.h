#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace lumo::sample {

// Word lists the sample data is made of. Everything is upper case, as entry fields store it.
const QStringList &lastNames();
const QStringList &femaleNames();
const QStringList &maleNames();
const QStringList &streets();
const QStringList &towns();
const QStringList &provinces();
const QStringList &banks();

struct ProductLine {
    const char *code; // description code
    const char *name;
};
const std::vector<ProductLine> &productLines();

// A type code with its name, the nouns its items are named with, and how common it is.
struct ProductType {
    const char *code;
    const char *name;
    QStringList nouns;
    int weight;
    double minPrice;
    double maxPrice;
};
const std::vector<ProductType> &productTypes();
const QStringList &variants();
const QStringList &sizes();

} // namespace lumo::sample
