// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one source of random draws. Seeded once from a true random
// source; tests inject a scripted one.
#include <random>

class Hasard
{
public:
    virtual ~Hasard() = default;
    // A uniform integer from 0 to n - 1 (n >= 1).
    virtual unsigned tirer(unsigned n) = 0;
};

class HasardVrai final : public Hasard
{
public:
    HasardVrai() : m_gen(std::random_device{}()) {}
    unsigned tirer(unsigned n) override { return std::uniform_int_distribution<unsigned>(0, n - 1)(m_gen); }

private:
    std::mt19937 m_gen;
};
