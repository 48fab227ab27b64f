#pragma once
// Physical constants.

void RegisterPhysicsFunctions();
