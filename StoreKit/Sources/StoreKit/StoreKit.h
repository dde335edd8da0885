#pragma once

// Screens: reducers over state and actions, effects, dependencies and the store that runs them.
#include <StoreKit/Compose.h>
#include <StoreKit/Dependencies.h>
#include <StoreKit/DependencyValues.h>
#include <StoreKit/Effect.h>
#include <StoreKit/Fields.h>
#include <StoreKit/Issues.h>
#include <StoreKit/Match.h>
#include <StoreKit/Store.h>
