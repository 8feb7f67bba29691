/*
 * Hands the publisher values fixed at build time to the program.
 */
#include "app/built_publisher.hpp"

namespace course_app {

media::PublisherSettings built_publisher() { return {COURSE_LAUNCHER_MOVIE, COURSE_WEBSITE, COURSE_SALES_EMAIL}; }

}  // namespace course_app
