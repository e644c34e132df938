// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/hasard.h"

#include <QList>
#include <QtGlobal>
#include <random>

// Draws from a script first, then from a fixed-seed generator.
struct HasardScripte : Hasard
{
    explicit HasardScripte(unsigned graine = 12345) : gen(graine) {}
    QList<unsigned> suite;
    std::mt19937 gen;
    unsigned tirer(unsigned n) override
    {
        if (!suite.isEmpty()) {
            const unsigned v = suite.takeFirst();
            if (v >= n) qFatal("tirage scripté %u hors de 0..%u", v, n - 1);
            return v;
        }
        return std::uniform_int_distribution<unsigned>(0, n - 1)(gen);
    }
};
