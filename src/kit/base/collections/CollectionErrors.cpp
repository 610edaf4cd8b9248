/*
 * Formats the messages and throws the standard exceptions for the containers' failed checks.
 */
#include "kit/base/collections/CollectionErrors.h"

#include <stdexcept>
#include <string>

namespace OrvenKit::CollectionErrors {

// Negative indexes land here too, as `CheckIndex` compares unsigned: -1 with 3 elements reads
// "index -1 is out of range, count = 3".
void BadIndex(int64_t index, int64_t count)
{
    throw std::out_of_range("index " + std::to_string(index) + " is out of range, count = " + std::to_string(count));
}

void OutOfRange(const char* parameter)
{
    throw std::out_of_range(std::string("Argument is out of range: ") + parameter);
}

void MissingKey()
{
    throw std::out_of_range("The key is not in the dictionary.");
}

void BadArgument(const char* message)
{
    throw std::invalid_argument(message);
}

void BadOperation(const char* message)
{
    throw std::logic_error(message);
}

} // namespace OrvenKit::CollectionErrors
