#pragma once

// The application object's names and rules for this program; called once
// the application object exists.
void configureApplication();
