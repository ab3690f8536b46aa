// Loading the birthdays and anniversaries of a range of days from the index.
#pragma once

#include "plugin/outlook/outlook_queries.h"

// Birthday and anniversary entries of the BirthdayIndex that fall in the range.
void QueryBirthdays(const LoadRequest& request);
