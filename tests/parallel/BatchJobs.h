// Jobs for the tests that run one job several ways: the golden cases as jobs, and generated ones made to
// hit what could tell the ways apart.
#pragma once

#include "BatchSnapshot.h"

#include <string>
#include <vector>

// A golden case as a job: its sources in name order, its outputs into out/.
CBatchJob GoldenCaseJob(const std::string& name);

// What a generated job's sources may be.
enum class EGeneratedSources {
    // Also outputs of the job itself (an earlier output, the destination among the sources), the run
    // log, and sources whose outputs a folder is in the way of.
    Entangled,
    // Only files the run never writes, with every output one it can open.
    Untouched,
};

// Groups that often move alike, models with blocks before any bitmap line, counts that are cut short,
// odd numbers and names: different from seed to seed, always the same for one seed.
CBatchJob GeneratedJob(unsigned seed, EGeneratedSources sources);
