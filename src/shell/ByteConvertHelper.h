/*
 * An empty class that holds no data and offers no operations.
 */
#pragma once

class ByteConvertHelper {};
