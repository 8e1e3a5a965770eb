#pragma once

// Names the application (title, version) so that settings and data folders
// are found under the application title. Call before reading any setting.
void ApplyApplicationIdentity();
